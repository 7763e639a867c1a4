#include "ConsejosPartido.h"

#include <algorithm>
#include <cmath>

#include "BolaPartido.h"
#include "ControladorPartidoBase.h"
#include "LadoPartido.h"
#include "ads/AdService.h"
#include "app/DesktopInput.h"
#include "app/Services.h"
#include "prefs/PreferencesStore.h"
#include "runtime/Camera.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "ui/Joystick.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/UISystem.h"

namespace {

constexpr const char* kNombres[ConsejosPartido::kNumeroConsejos] = {
    "ConsejoColocar", "ConsejoBotonColocar", "ConsejoApuntar",    "ConsejoPotencia", "ConsejoEfecto",
    "ConsejoGolpear", "ConsejoFalta",        "ConsejoDobleTurno", "ConsejoSaque"};

// How far the ball being placed must move, how far the cue must turn (its cosine) and how far the spin
// joystick must be pushed before their hint counts as done.
constexpr float kMovidaBola = 0.25f;
constexpr float kCosenoGiro = 0.9975f;  // about 4 degrees
constexpr float kEmpujeEfecto = 0.2f;
// A card by a ball keeps this far from its centre, and clear of the scoreboard at the top.
constexpr float kSeparacionBola = 48.f;
constexpr float kMargenArriba = 110.f;
constexpr float kMargen = 12.f;

bool Puesta(const tg::ObjectRef& bola) {
    const BolaPartido* b = bola ? bola->GetComponent<BolaPartido>() : nullptr;
    return !bola || (b && b->Posicionada);
}

}  // namespace

const char* ConsejosPartido::Nombre(Consejo c) {
    return c >= 0 && c < kNumeroConsejos ? kNombres[c] : "";
}

bool ConsejosPartido::Vistos(const tg::PreferencesStore& prefs) {
    return prefs.GetInt(kClaveVistos, 0) == 1;
}

ConsejosPartido::ConsejosPartido() {
    SetRunsWhilePaused(true);
    Method("SaltarConsejos", &ConsejosPartido::SaltarConsejos);
}

void ConsejosPartido::Start() {
    toques_ = world().GetSystem<tg::UISystem>().pointerDownCount();
    teclas_ = tg::DesktopInput::Of(world()).keyDownCount();
    bloqueo_ = tg::ObjectRef(Find("BloqueoPantalla"));
    Mostrar(kNumeroConsejos);
    if (Vistos(tg::Services::Of(world()).prefs())) Terminar();
}

void ConsejosPartido::Update(float) {
    if (terminado_) return;
    SeguirPartido();
    // A tap on the card on screen, or any key, closes it; the tap goes on to what lies beneath.
    tg::UISystem& ui = world().GetSystem<tg::UISystem>();
    const uint64_t toques = ui.pointerDownCount();
    const uint64_t teclas = tg::DesktopInput::Of(world()).keyDownCount();
    if (actual_ != kNumeroConsejos) {
        bool cerrado = teclas != teclas_ || AccionHecha(actual_);
        if (toques != toques_ && Carteles[actual_])
            if (auto* rt = Carteles[actual_]->GetComponent<tg::RectTransform>())
                cerrado = cerrado || rt->ScreenRect().Contains(ui.lastPointerDown());
        if (cerrado) hechos_[size_t(actual_)] = true;
    }
    toques_ = toques;
    teclas_ = teclas;
    if (std::all_of(hechos_.begin() + kApuntar, hechos_.end(), [](bool h) { return h; })) {
        // Every hint of play was seen (a resumed match has no placement to show).
        tg::Services::Of(world()).prefs().SetInt(kClaveVistos, 1);
        Terminar();
        return;
    }
    Mostrar(Elegir());
}

void ConsejosPartido::SaltarConsejos() {
    if (terminado_) return;
    hechos_.fill(true);
    tg::Services::Of(world()).prefs().SetInt(kClaveVistos, 1);
    Terminar();
}

bool ConsejosPartido::PrimeroPendiente(std::initializer_list<Consejo> orden, Consejo& out) const {
    for (Consejo c : orden)
        if (!hechos_[size_t(c)]) {
            out = c;
            return true;
        }
    return false;
}

ConsejosPartido::Consejo ConsejosPartido::Elegir() const {
    const ControladorPartidoBase* c = Controlador.get();
    // Nothing under the set-up's blocker, the pause menu or the final board.
    if (!c || c->pausa || c->partidoTerminado() || (bloqueo_ && bloqueo_->activeInHierarchy()))
        return kNumeroConsejos;
    // Nor under an advertisement that fills the screen: it would be closed unread.
    if (const auto* ads = world().FindSystem<tg::AdService>(); ads && ads->showingInterstitial())
        return kNumeroConsejos;
    Consejo x = kNumeroConsejos;
    if (c->ColocacionEnPantalla())
        return PrimeroPendiente({kColocar, kBotonColocar}, x) ? x : kNumeroConsejos;
    if (juzgado_ && PrimeroPendiente({ordenJuicio_[0], ordenJuicio_[1], ordenJuicio_[2]}, x)) return x;
    if (c->ApuntaEnEstaPantalla() && PrimeroPendiente({kApuntar, kPotencia, kEfecto, kGolpear}, x)) return x;
    return kNumeroConsejos;
}

void ConsejosPartido::SeguirPartido() {
    const ControladorPartidoBase* c = Controlador.get();
    if (!c) return;
    const LadoPartido* lados[2] = {c->Lado1(), c->Lado2()};
    auto goles = [&lados] {
        return (lados[0] ? lados[0]->GolesActuales : 0) + (lados[1] ? lados[1]->GolesActuales : 0);
    };
    for (size_t i = 0; i < 2; ++i) {
        const LadoPartido* lado = lados[i];
        if (!lado) continue;
        const bool pendiente = lado->TurnoPendiente();
        if (pendiente && !pendiente_[i]) {
            // A strike: the striking hint is done when it was the player of this screen who struck.
            if (actual_ >= kApuntar && actual_ <= kGolpear) hechos_[kGolpear] = true;
            golesAlGolpear_[i] = goles();
        }
        if (!pendiente && pendiente_[i] && !juzgado_) {
            // The first shot was judged. Its own outcome is explained first.
            juzgado_ = true;
            const bool falta = (lados[0] && lados[0]->DobleTurno) || (lados[1] && lados[1]->DobleTurno);
            if (!falta && goles() != golesAlGolpear_[i]) ordenJuicio_ = {kSaque, kFalta, kDobleTurno};
        }
        pendiente_[i] = pendiente;
    }
}

bool ConsejosPartido::AccionHecha(Consejo c) const {
    const ControladorPartidoBase* ctrl = Controlador.get();
    if (!ctrl) return false;
    switch (c) {
        case kColocar:
            return Puesta(bola_) || glm::distance(bola_->position(), puntoBola_) > kMovidaBola;
        case kBotonColocar:
            return Puesta(bola_);
        case kApuntar:
            return ctrl->PaloTransform && glm::dot(ctrl->PaloTransform->forward(), palo_) < kCosenoGiro;
        case kPotencia: {
            const auto* s = ctrl->SliderPotencia ? ctrl->SliderPotencia->GetComponent<tg::Slider>() : nullptr;
            return s && std::abs(s->value() - potencia_) > 1e-3f;
        }
        case kEfecto: {
            const auto* j = ctrl->EfectoBola ? ctrl->EfectoBola->GetComponent<tg::Joystick>() : nullptr;
            return j && glm::length(j->input()) > kEmpujeEfecto;
        }
        default:
            return false;
    }
}

void ConsejosPartido::AlMostrar(Consejo c) {
    const ControladorPartidoBase* ctrl = Controlador.get();
    if (!ctrl) return;
    lado_ = ctrl->LadoActivo();
    bola_ = lado_ ? lado_->BolaSeleccionada : tg::ObjectRef();
    if (bola_) puntoBola_ = bola_->position();
    if (ctrl->PaloTransform) palo_ = ctrl->PaloTransform->forward();
    if (const auto* s = ctrl->SliderPotencia ? ctrl->SliderPotencia->GetComponent<tg::Slider>() : nullptr)
        potencia_ = s->value();
    if (c != kColocar && c != kApuntar) return;
    // The card of placing and of aiming sits by the ball it speaks of: above it, or below it near the
    // top of the screen, never over it.
    tg::GameObject* card = Carteles[c].get();
    auto* rt = card ? card->GetComponent<tg::RectTransform>() : nullptr;
    const tg::Camera* cam = tg::Camera::Main(world());
    if (!rt || !cam || !bola_) return;
    const auto pantalla = cam->WorldToScreenPoint(bola_->position(), world().screenSize());
    if (!pantalla) return;
    const tg::UiScreen screen = tg::UiScreen::Of(world());
    const tg::Vec2 p = screen.ScreenToCanvas(*pantalla);
    const tg::Vec2 lienzo = screen.canvasSize();
    const tg::Vec2 tam = rt->sizeDelta() * card->localScale().x;  // grown in a portrait window
    float y = p.y + kSeparacionBola + tam.y * 0.5f;
    const bool debajo = y + tam.y * 0.5f > lienzo.y - kMargenArriba;
    if (debajo) y = p.y - kSeparacionBola - tam.y * 0.5f;
    // The card's accent edge (its first child) faces the ball.
    if (auto* borde = card->child(0) ? card->child(0)->GetComponent<tg::RectTransform>() : nullptr) {
        const float v = debajo ? 1.f : 0.f;
        borde->SetAnchors({0.f, v}, {1.f, v});
        borde->SetPivot({0.5f, v});
    }
    const float x = std::clamp(p.x, tam.x * 0.5f + kMargen,
                               std::max(tam.x * 0.5f + kMargen, lienzo.x - tam.x * 0.5f - kMargen));
    rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt->SetAnchoredPosition({x, y});
}

void ConsejosPartido::Mostrar(Consejo c) {
    const bool cambia = c != actual_;
    actual_ = c;
    if (cambia && c != kNumeroConsejos) AlMostrar(c);
    for (size_t i = 0; i < Carteles.size(); ++i)
        if (Carteles[i] && Carteles[i]->activeSelf() != (i == size_t(c)))
            Carteles[i]->SetActive(i == size_t(c));
    const bool alguno = c != kNumeroConsejos;
    if (Saltar && Saltar->activeSelf() != alguno) Saltar->SetActive(alguno);
}

void ConsejosPartido::Terminar() {
    Mostrar(kNumeroConsejos);
    terminado_ = true;
}

/*
 * Runs a match from setting the table to the final board, with the differences between modes left
 * to hooks. Awake prepares the sides and the table, Start chooses the side to move, and both the
 * placement phase and a loaded match end in ComenzarCon, which puts the balls into play. After
 * that PasarTurno hands the move to the rival, ConservarTurno leaves it where it is, and Declarar
 * closes the match. BolasPosicionadas separates placement from play, and terminado_, once set,
 * makes late turn changes, fouls and pauses return early.
 */
#include "ControladorPartidoBase.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ArcoPartido.h"
#include "BolaPartido.h"
#include "CartelDosTiros.h"
#include "Colocacion.h"
#include "LadoPartido.h"
#include "Marcador.h"
#include "MedidasMesa.h"
#include "ads/AdsManager.h"
#include "app/Services.h"
#include "audio/AudioSource.h"
#include "game/ControladorJuego.h"
#include "physics/Body.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "prefs/PreferencesStore.h"
#include "prefs/Settings.h"
#include "render/MeshRenderer.h"
#include "runtime/World.h"
#include "settings/ClavesGuardado.h"
#include "settings/RegistroCargado.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using marcador::Mostrar;

namespace {}  // namespace

ControladorPartidoBase::ControladorPartidoBase() {
    // Invoke and IsInvoking in this file name destruirBloqueo, InvokeComenzarPartido and
    // PasarTurno by these same strings, so an entry renamed here must be renamed there too.
    Method("destruirBloqueo", &ControladorPartidoBase::destruirBloqueo);
    Method("Pausa", &ControladorPartidoBase::Pausa);
    Method("AbrirGooglePlay", &ControladorPartidoBase::AbrirGooglePlay);
    Method("InputGirarPaloIzqOn", &ControladorPartidoBase::InputGirarPaloIzqOn);
    Method("InputGirarPaloIzqOff", &ControladorPartidoBase::InputGirarPaloIzqOff);
    Method("InputGirarPaloDrchOn", &ControladorPartidoBase::InputGirarPaloDrchOn);
    Method("InputGirarPaloDrchOff", &ControladorPartidoBase::InputGirarPaloDrchOff);
    Method("InvokeComenzarPartido", &ControladorPartidoBase::InvokeComenzarPartido);
    Method("SoltarBola", &ControladorPartidoBase::SoltarBola);
    Method("CambiarCamara", &ControladorPartidoBase::CambiarCamara);
    Method("PasarTurno", &ControladorPartidoBase::PasarTurno);
}

void ControladorPartidoBase::Awake() {
    // Registered before anything can fail, so the state dump exists even when the sides cannot be
    // prepared.
    PublicarEstado();
    if (tg::GameObject* gc = FindWithTag("GameController")) CtrlJuego = gc->GetComponent<ControladorJuego>();
    // A false result ends the set-up here: no table, no advertisement, and no timed removal of the
    // blocker.
    if (!PrepararLados()) return;
    PrepararMesa();
    // Then an interstitial over the match start, and the banner.
    if (CtrlJuego)
        if (auto* ads = CtrlJuego->gameObject().GetComponent<AdsManager>()) {
            ads->ShowInterstitialAd();
            ads->LoadAd();
        }
    // The screen blocker covers the table while it is set up.
    Invoke("destruirBloqueo", 4.0);
}

// Both sides must exist before this runs, since they are dereferenced to hand out the balls. The
// table is filled in one of three ways: plain balls without a game controller, new balls from the
// settings, or the balls of a saved match.
void ControladorPartidoBase::PrepararMesaOffline() {
    LadoPartido* uno = Lado1();
    LadoPartido* dos = Lado2();
    if (!CtrlJuego) {
        // The scene opened on its own: the first stadium and 5 + 5 plain balls.
        for (size_t i = 0; i < EstadiosList.size(); ++i) Mostrar(EstadiosList[i], i == 0);
        for (int i = 0; i < 10; ++i) CrearBola(i < 5 ? *uno : *dos, nullptr, false, nullptr);
        return;
    }
    const int estadio = CtrlJuego->EstadioValido(int(EstadiosList.size()));
    for (size_t i = 0; i < EstadiosList.size(); ++i) Mostrar(EstadiosList[i], int(i) == estadio);
    GolesParaGanar = CtrlJuego->GolesParaGanar;
    const int color1 = CtrlJuego->ColorP1, color2 = CtrlJuego->ColorP2;
    // With equal colours the two sides could not be told apart, so side 2's balls take the striped
    // texture while side 1's stay plain.
    const bool rayada = color1 == color2;
    const tg::Material m1 = CtrlJuego->MaterialBola(color1);
    const tg::Material m2 = CtrlJuego->MaterialBola(color2);
    if (!CtrlJuego->CargarPartida) {
        // A setting outside what a match can hold is brought back into it.
        const int n = std::clamp(CtrlJuego->NumeroBolas, 0, kMaxBolasPorLado);
        // The first half goes to side 1 and the rest to side 2: with n = 3, balls 0 to 2 and then
        // 3 to 5. With n = 0 none is made.
        for (int i = 0; i < 2 * n; ++i) {
            if (i < n)
                CrearBola(*uno, &m1, false, nullptr);
            else
                CrearBola(*dos, &m2, rayada, nullptr);
        }
    } else if (const claves::ClavesRegistro* claves = RegistroDelModo()) {
        RestaurarBolas(*claves, color1, color2, rayada);
        // Restored balls already lie on the pitch, so neither side has anything left to place.
        // Play itself still waits for EmpezarJuego.
        uno->PlayerBolasPosicionadas = true;
        dos->PlayerBolasPosicionadas = true;
    }
    if (TacoRenderer && TacoDelColor()) TacoRenderer->SetMaterial(CtrlJuego->MaterialTaco(color1));
    if (CtrlJuego->CargarPartida) AlRestaurarBolas();
    ColorearBanderas(m1, m2);
}

// The end of the name picks the side: "Bandera2P1" ends in P1 and takes side 1's material,
// "BanderaP2" takes side 2's. A mode either gives the flag the whole material or only its colour;
// in the second case the flag's own material is copied, so its other properties survive.
void ControladorPartidoBase::ColorearBanderas(const tg::Material& lado1, const tg::Material& lado2) {
    for (const char* flag : {"BanderaP1", "Bandera2P1", "BanderaP2", "Bandera2P2"}) {
        tg::GameObject* f = Find(flag);
        tg::MeshRenderer* r = f ? f->GetComponentInChildren<tg::MeshRenderer>() : nullptr;
        if (!r) continue;
        const tg::Material& lado = std::string_view(flag).ends_with("P1") ? lado1 : lado2;
        if (BanderasConMaterial()) {
            r->SetMaterial(lado);
            continue;
        }
        tg::Material m = r->material();
        m.color = lado.color;
        r->SetMaterial(m);
    }
}

void ControladorPartidoBase::Start() {
    LadoPartido* uno = Lado1();
    LadoPartido* dos = Lado2();
    if (!uno || !dos) return;
    marcador::ActivarMarcadores(player1Text.get(), GolesParaGanar);
    marcador::ActivarMarcadores(player2Text.get(), GolesParaGanar);
    const bool cargada = CtrlJuego && CtrlJuego->CargarPartida;
    if (cargada) {
        // Relies on registro_, which RestaurarBolas fills while the table is prepared. Only the
        // value 1 gives side 2 the move; any other gives it to side 1.
        Activar(registro_.activo == 1 ? *dos : *uno);
        RestaurarMarcador();
        // While this call is pending PuedeSoltarBola answers false, so a press on the placement
        // control cannot put a ball down.
        Invoke("InvokeComenzarPartido", 5.0);
        Log("playerActivoCargado");
        // A saved match starts by itself after 5 s: nothing is put down meanwhile.
        Mostrar(ColocarBolaBtn, false);
    } else {
        Activar(*uno);
    }
    // Comes last because the scoreboard colours depend on the active side and on the restored
    // goals.
    ActualizarUI();
}

void ControladorPartidoBase::InvokeComenzarPartido() {
    ComenzarCon(LadoActivo());
}

// Starts play with `primero`, or with the side already active when it is null. Both side objects
// are switched off first, and only the mover's is switched on again, and only if it plays on this
// screen; otherwise both stay off here.
void ControladorPartidoBase::ComenzarCon(LadoPartido* primero, bool primerTiro) {
    LadoPartido* uno = Lado1();
    LadoPartido* dos = Lado2();
    if (!uno || !dos) return;
    EmpezarJuego();
    uno->gameObject().SetActive(false);
    dos->gameObject().SetActive(false);
    if (primero) Activar(*primero);
    if (LadoPartido* lado = LadoActivo(); lado && JuegaEnEstaPantalla(*lado)) {
        lado->gameObject().SetActive(true);
        if (primerTiro)
            lado->PrepararPrimerTiro();
        else
            lado->PrepararTiro();
    }
    ActualizarUI();
}

void ControladorPartidoBase::PasarTurno() {
    Mostrar(GolCartel, false);
    Mostrar(SilbatoCartel, false);
    Mostrar(Arco1, false);
    Mostrar(Arco2, false);
    DetenerMesa();
    LadoPartido* uno = Lado1();
    LadoPartido* dos = Lado2();
    LadoPartido* activo = LadoActivo();
    // The signs are already hidden and the table stopped by now, so a delayed call that arrives
    // after the final whistle tidies up but passes no turn.
    if (!uno || !dos || !activo || terminado_) return;
    LadoPartido* siguiente = Rival(*activo);
    if (!siguiente) return;
    uno->gameObject().SetActive(false);
    dos->gameObject().SetActive(false);
    // The side to move is the next one before its object wakes: the computer's activation starts its
    // placement from it.
    Activar(*siguiente);
    AlPasarTurno(*siguiente);
    const bool aqui = JuegaEnEstaPantalla(*siguiente);
    if (aqui) siguiente->gameObject().SetActive(true);
    ActualizarUI();
    // The same hand-over serves both phases: during placement the zones are set for the next side,
    // during play its shot is prepared.
    if (!BolasPosicionadas) {
        ColocacionAlPasar(*siguiente);
    } else {
        if (aqui) {
            siguiente->PrepararTiro();
            // CambiarCamara flips the cameras instead of choosing one, so it is called only while
            // Cam1 is not on; an unconditional call would switch Cam1 off whenever it was already
            // showing.
            if (!Cam1 || !Cam1->activeSelf()) CambiarCamara();
        } else {
            // The other player turns the cue now: none of this screen's own last shot stays on it.
            OcultarControlesDelPalo();
        }
        if (Vista3DAlPasar(*siguiente)) Mostrar(Vista3DBttn, true);
    }
    if (const char* linea = LineaCambioDeTurno()) Log(linea);
}

// The same side plays again, so the active side is not changed and neither side object is switched
// off, unlike in PasarTurno. A screen where that side does not play only stops the table and
// refreshes the scoreboard.
void ControladorPartidoBase::ConservarTurno() {
    DetenerMesa();
    ActualizarUI();
    LadoPartido* lado = LadoActivo();
    if (!lado || !JuegaEnEstaPantalla(*lado)) return;
    lado->gameObject().SetActive(true);
    BotonesAlConservar();
    lado->PrepararTiro();
}

void ControladorPartidoBase::BotonesAlConservar() {
    Mostrar(Vista3DBttn, true);
}

bool ControladorPartidoBase::NombresEnMarcador(std::string& uno, std::string& dos) const {
    uno = CtrlJuego ? CtrlJuego->NombrePlayer1 : "Player1";
    dos = CtrlJuego ? CtrlJuego->NombrePlayer2 : "Player2";
    return true;
}

void ControladorPartidoBase::ActualizarUI() {
    LadoPartido* uno = Lado1();
    LadoPartido* dos = Lado2();
    if (!uno || !dos) return;
    // When the names are not supplied the labels keep their text, and only the colours below are
    // refreshed.
    if (std::string n1, n2; NombresEnMarcador(n1, n2)) {
        if (player1Text) player1Text->SetText(n1);
        if (player2Text) player2Text->SetText(n2);
    }
    const LadoPartido* activo = LadoActivo();
    const tg::Color turno = ColorDelTurno();
    if (player1Text) player1Text->SetColor(activo == uno ? turno : Blanco);
    if (player2Text) player2Text->SetColor(activo == dos ? turno : Blanco);
    marcador::ColorearMarcadores(player1Text.get(), uno->GolesActuales, Blanco);
    marcador::ColorearMarcadores(player2Text.get(), dos->GolesActuales, Blanco);
}

// A loaded match starts by itself through the pending call; a ball dropped during that wait would
// interfere with positions that are already restored.
bool ControladorPartidoBase::PuedeSoltarBola() const {
    return !IsInvoking("InvokeComenzarPartido");
}

void ControladorPartidoBase::SoltarBola() {
    LadoPartido* lado = LadoActivo();
    if (!lado || !Lado1() || !Lado2()) return;
    // Only in a placement turn: not while play runs, nor after the final whistle.
    if (BolasPosicionadas || terminado_ || !PuedeSoltarBola()) return;
    lado->SoltarBola();
    Sonar(ChoqueBorde);
    TrasSoltarBola();
}

// Play starts only once both sides have placed everything; until then this does nothing. Lado1 and
// Lado2 are used without a test because SoltarBola has already checked them.
void ControladorPartidoBase::TrasSoltarBola() {
    if (Lado1()->PlayerBolasPosicionadas && Lado2()->PlayerBolasPosicionadas) {
        BolasPosicionadas = true;
        ComenzarCon(PrimeroTrasColocar());
    }
}

// Each camera is flipped from its own state, so the pair alternates only if exactly one was on
// beforehand. Two cameras in the same state would stay in step.
void ControladorPartidoBase::CambiarCamara() {
    if (Cam1) Cam1->SetActive(!Cam1->activeSelf());
    if (Cam2) Cam2->SetActive(!Cam2->activeSelf());
    AlCambiarCamara();
}

// The spin is kept on the active side, and is ignored while the cue may not be turned. The
// indicator on the table is given only the y part.
void ControladorPartidoBase::AsignarEfectoBola(float x, float y) {
    if (!PuedeGirarPalo()) return;
    if (LadoPartido* lado = LadoActivo()) {
        lado->efectoBolaX = x;
        lado->efectoBolaY = y;
    }
    marcador::IndicadorEfecto(LineaDePuntos.get(), FlechaEfectoIzq.get(), FlechaEfectoDrch.get(), y);
}

// Sides are compared by address. A side that is neither of the two gives null, and so does a
// missing opponent, which is why callers test the result.
LadoPartido* ControladorPartidoBase::Rival(const LadoPartido& lado) const {
    LadoPartido* uno = Lado1();
    LadoPartido* dos = Lado2();
    return &lado == uno ? dos : &lado == dos ? uno : nullptr;
}

// A pure query, used by the hints to know whether the player is aiming here. Every condition must
// hold: play is running and not paused, the strike button is visible, the second camera is off, no
// turn is pending, and the selected ball and the cue are both visible.
bool ControladorPartidoBase::ApuntaEnEstaPantalla() const {
    if (!comenzado_ || terminado_ || pausa || !PuedeGirarPalo()) return false;
    if (!GolpearBolaBtn || !GolpearBolaBtn->activeInHierarchy()) return false;
    if (Cam2 && Cam2->activeInHierarchy()) return false;
    const LadoPartido* lado = LadoActivo();
    if (!lado || lado->TurnoPendiente() || !lado->BolaSeleccionada ||
        !lado->BolaSeleccionada->activeInHierarchy())
        return false;
    // The cue's first child is tested, not PaloTransform itself, so a cue whose visible part is
    // hidden does not count as aiming even if its parent is active.
    const tg::GameObject* visible = PaloTransform ? PaloTransform->child(0) : nullptr;
    return visible && visible->activeInHierarchy();
}

void ControladorPartidoBase::Update(float dt) {
    GirarPalo(dt);
}

// A null `material` keeps the one the prefab came with, and a null `restoredAt` means a new ball.
// New balls are lined up by a counter kept per side, which moves on by one with each ball;
// restored balls do not touch it.
void ControladorPartidoBase::CrearBola(LadoPartido& owner, const tg::Material* material, bool rayada,
                                       const tg::Vec3* restoredAt) {
    tg::GameObject* mesa = Find("BolasEnMesa");
    tg::GameObject* ball = Instantiate(BolaPrefab, mesa);
    if (!ball) return;
    auto* bola = ball->GetComponent<BolaPartido>();
    if (bola) bola->AsignarDueno(owner);
    if (auto* r = ball->GetComponentInChildren<tg::MeshRenderer>(true)) {
        tg::Material m = material ? *material : r->material();
        if (rayada) m.mainTexture = BolaRayada;
        if (material || rayada) r->SetMaterial(m);
    }
    if (restoredAt) {
        ball->SetLocalPosition(*restoredAt);
        if (bola) {
            // The spot is given in the parent's space but PosInicial is read back in world space,
            // because SaqueDelMedio returns the ball with SetPosition.
            bola->PosInicial = ball->position();
            bola->Posicionada = true;
            bola->SetEnabled(true);  // a restored ball is a placed ball: its spin logic runs
        }
        return;
    }
    // New balls wait in a row beside their owner's end of the pitch until they are put down.
    ball->SetLocalPosition(PuntoDeEspera(owner, esperando_[&owner == Lado1() ? 0 : 1]++));
}

void ControladorPartidoBase::RestaurarBolas(const claves::ClavesRegistro& claves, int color1, int color2,
                                            bool rayada) {
    // The record is kept after the balls are made: Start reads the side to move from it, and
    // RestaurarMarcador the goals.
    registro_ = LeerRegistro(tg::Services::Of(world()).prefs(), claves, GolesParaGanar,
                             cargado::MesaDe(mesa::kLargo, mesa::kAncho, mesa::kRadioBola));
    LadoPartido* lados[2] = {Lado1(), Lado2()};
    for (int i = 0; i < 2; ++i) {
        if (!lados[i]) continue;
        const tg::Material m = CtrlJuego->MaterialBola(i == 0 ? color1 : color2);
        for (const tg::Vec2& p : registro_.lados[i].bolas) {
            // A saved pair holds x and z, the way EstadoGuardable writes it, so the pair (1.5,
            // -0.4) becomes (1.5, 0, -0.4).
            const tg::Vec3 at(p.x, 0.f, p.y);
            CrearBola(*lados[i], &m, i == 1 && rayada, &at);
        }
    }
    // Runs after all balls exist, since a free spot is sought by checking against the other balls.
    // PosInicial moves along with the ball, or the next kick-off would put it back over the centre
    // spot.
    colocacion::ApartarBolasDelCentro(world(), Find("BolasEnMesa"), [](tg::GameObject& b, tg::Vec3 libre) {
        if (auto* bola = b.GetComponent<BolaPartido>()) bola->PosInicial = libre;
    });
}

// Gathers what RestaurarBolas and RestaurarMarcador need to rebuild the match. Side 1 to move is
// stored as 0, otherwise 1. Positions are local to the ball container, matching how CrearBola puts
// them back, and a ball counts only if it is active and belongs to that side.
RegistroPartido ControladorPartidoBase::EstadoGuardable() const {
    RegistroPartido r;
    const LadoPartido* lados[2] = {Lado1(), Lado2()};
    r.activo = LadoActivo() == lados[0] ? 0 : 1;
    const tg::GameObject* mesa = world().Find("BolasEnMesa");
    for (int i = 0; i < 2; ++i) {
        if (!lados[i]) continue;
        r.lados[i].goles = lados[i]->GolesActuales;
        // Without the ball container the goals are still recorded, with an empty list of balls.
        if (!mesa) continue;
        for (const tg::GameObject* b : mesa->children())
            if (const auto* bola = b->GetComponent<BolaPartido>();
                bola && b->activeSelf() && bola->Dueno() == lados[i])
                r.lados[i].bolas.emplace_back(b->localPosition().x, b->localPosition().z);
    }
    return r;
}

void ControladorPartidoBase::RestaurarMarcador() {
    LadoPartido* lados[2] = {Lado1(), Lado2()};
    for (int i = 0; i < 2; ++i)
        if (lados[i]) {
            lados[i]->GolesActuales = registro_.lados[i].goles;
            // Kept level with the restored score, so that goals from before the save do not look
            // like a difference: a side restored with 2 goals gets 2 in both fields.
            lados[i]->golesAnteriores = lados[i]->GolesActuales;
        }
}

void ControladorPartidoBase::EmpezarJuego() {
    BolasPosicionadas = true;
    comenzado_ = true;
    MostrarCartel(PartidoComenzadoCartel);
    Sonar(PitidoInicial, 0.7f);
    Mostrar(CirculoColliderPosicion, false);
    Mostrar(Pl1ColliderPosicion, false);
    Mostrar(Pl2ColliderPosicion, false);
    for (tg::GameObject* b : FindObjectsWithTag("Bola")) {
        if (auto* col = b->GetComponent<tg::SphereCollider>()) {
            // The trigger flag must go together with the gravity set below: a ball that falls
            // while still a trigger would drop through the cloth.
            col->SetTrigger(false);
            if (BolasVisiblesParaRayos()) col->SetRaycastTarget(true);
        }
        if (auto* body = b->GetComponent<tg::Body>()) {
            body->SetKinematic(false);
            body->SetUseGravity(true);
        }
    }
    if (BolaFutbol) {
        // Moved to the centre spot before it is switched on, so that it appears there and not
        // where it was left.
        BolaFutbol->SetPosition({0.f, 0.f, 0.f});
        if (auto* body = BolaFutbol->GetComponent<tg::Body>()) body->SetKinematic(false);
        BolaFutbol->SetActive(true);
    }
    Mostrar(ColocarBolaBtn, false);
}

void ControladorPartidoBase::SaqueDelMedio() {
    for (const tg::ObjectRef& arco : {Arco1, Arco2})
        if (arco)
            if (auto* box = arco->GetComponent<tg::BoxCollider>()) box->SetEnabled(true);
    if (BolaFutbol) {
        BolaFutbol->SetActive(true);
        if (auto* body = BolaFutbol->GetComponent<tg::Body>()) body->Halt();
        BolaFutbol->SetPosition({0.f, 0.f, 0.f});
    }
    for (tg::GameObject* b : FindObjectsWithTag("Bola")) {
        b->SetActive(true);
        // Stopped as well as moved, or a ball still rolling would carry its speed away from the
        // starting spot.
        if (auto* body = b->GetComponent<tg::Body>()) body->Halt();
        if (auto* bola = b->GetComponent<BolaPartido>()) b->SetPosition(bola->PosInicial);
    }
    Mostrar(GolCartel, false);
}

void ControladorPartidoBase::OcultarControlesDelPalo() {
    // A flag left on would keep GirarPalo turning the cue while the button that should release it
    // is hidden.
    InputGirarPaloIzq = InputGirarPaloDrch = false;
    marcador::MostrarTodos({GirarIzqBtn, GirarDrchBtn, LineaDePuntos, FlechaEfectoIzq, FlechaEfectoDrch},
                           false);
}

// Returns true when the next side has a foul in its favour; then the circle zone is shown and both
// half zones are hidden. Otherwise the zones are left for the caller to arrange.
bool ControladorPartidoBase::TurnoDeColocacion(const LadoPartido& siguiente) {
    OcultarControlesDelPalo();
    if (!siguiente.FaltaAFavor) return false;
    Mostrar(CirculoColliderPosicion, true);
    Mostrar(Pl1ColliderPosicion, false);
    Mostrar(Pl2ColliderPosicion, false);
    return true;
}

void ControladorPartidoBase::ColocacionAlPasar(const LadoPartido& siguiente) {
    // TurnoDeColocacion must stay on the left of the test: it also hides the cue controls, which
    // has to happen in modes that do not close the halves too.
    if (!TurnoDeColocacion(siguiente) && CierraMitades()) {
        const bool dos = &siguiente == Lado2();
        // The next side's own object is hidden and the rival's shown: with side 2 to place, Pl2
        // goes off and Pl1 comes on.
        Mostrar(dos ? Pl2ColliderPosicion : Pl1ColliderPosicion, false);
        Mostrar(dos ? Pl1ColliderPosicion : Pl2ColliderPosicion, true);
    }
    if (Handler)
        if (auto* rt = Handler->GetComponent<tg::RectTransform>()) rt->SetAnchoredPosition({0.f, -50.f});
}

// True only while a ball can be placed from this screen, judged by the placement button being
// visible. A pending turn on either side makes it false, so the hints do not speak during the
// wait.
bool ControladorPartidoBase::ColocacionEnPantalla() const {
    if (BolasPosicionadas || terminado_ || !ColocarBolaBtn || !ColocarBolaBtn->activeInHierarchy())
        return false;
    for (const LadoPartido* lado : {Lado1(), Lado2()})
        if (lado && lado->TurnoPendiente()) return false;
    return true;
}

// `n` counts from 0 outwards from the middle, with side 1 on negative x and side 2 on positive x.
// Ball 0 waits at 1.2 and ball 2 at 1.2 + 0.84 = 2.04, so side 1's third ball stands at x = -2.04,
// all of them in the row at z = -3.05.
tg::Vec3 ControladorPartidoBase::PuntoDeEspera(const LadoPartido& lado, int n) const {
    return {(&lado == Lado1() ? -1.f : 1.f) * (1.2f + 0.42f * float(n)), 0.f, -3.05f};
}

void ControladorPartidoBase::ComprobarGanador() {
    // Refreshed before the early return, so the scoreboard is current even when the match is
    // already over.
    ActualizarUI();
    LadoPartido* uno = Lado1();
    LadoPartido* dos = Lado2();
    if (!uno || !dos || terminado_) return;
    if (uno->GolesActuales >= GolesParaGanar) Declarar(*uno, *dos);
    if (dos->GolesActuales >= GolesParaGanar) Declarar(*dos, *uno);
}

void ControladorPartidoBase::TurnoSinBolas(LadoPartido& sinBolas) {
    marcador::MostrarTodos({SliderPotencia, GolpearBolaBtn, CambiarBolaBtn, EfectoBola, BotonGuardar}, false);
    LadoPartido* rival = Rival(sinBolas);
    if (rival && rival->BolasEnMesa() > 0) {
        // The check keeps a second pass from being queued: two of them would hand the turn to the
        // rival and then straight back.
        if (!IsInvoking("PasarTurno")) Invoke("PasarTurno", 2.0);
        return;
    }
    LadoPartido* uno = Lado1();
    LadoPartido* dos = Lado2();
    if (terminado_ || !uno || !dos) return;
    // Nobody can strike any more: the match ends with the score as it stands.
    const int g1 = uno->GolesActuales, g2 = dos->GolesActuales;
    // A draw takes the first branch with the flag set, so side 1 is passed as winner only to fill
    // the parameter: 2-2 calls Declarar(uno, dos, true), while 1-2 calls Declarar(dos, uno).
    if (g1 >= g2)
        Declarar(*uno, *dos, g1 == g2);
    else
        Declarar(*dos, *uno);
}

void ControladorPartidoBase::Declarar(LadoPartido& ganador, LadoPartido& perdedor, bool empate) {
    // Set before anything else, so that whatever the hooks and calls below set off already finds
    // the match finished.
    terminado_ = true;
    AlTerminar(ganador, empate);
    Sonar(PitidoFinal);
    // Drops the timed calls the sides still had waiting. A PasarTurno pending on the controller
    // itself may still fire, but it returns once terminado_ is set.
    for (LadoPartido* lado : {Lado1(), Lado2()})
        if (lado) lado->CancelInvoke();
    MostrarCartel({});
    pausa = false;
    // The pause has to be lifted here: Pausa refuses to toggle after the end, so a world left
    // paused could not be resumed through it.
    world().SetPaused(false);
    InputGirarPaloIzq = InputGirarPaloDrch = false;
    marcador::MostrarTodos({SliderPotencia, GolpearBolaBtn, CambiarBolaBtn, Vista3DBttn, EfectoBola,
                            LineaDePuntos, FlechaEfectoIzq, FlechaEfectoDrch, GirarIzqBtn, GirarDrchBtn,
                            BotonGuardar, PausaBtn, ColocarBolaBtn, MenuPausa, VeloPausa},
                           false);
    Mostrar(FinalPartidoCartel, true);
    const bool gana1 = &ganador == Lado1();
    if (tg::GameObject* l = Find(gana1 ? "Laurel1" : "Laurel2"); l && !empate)
        if (auto* img = l->GetComponent<tg::Image>()) img->SetColor(Amarillo);
    auto linea = [&](const char* objeto, LadoPartido& p, tg::Color color) {
        // The scoreboard's text is preferred over NombrePlayer, so the final board shows the same
        // names the players saw during the match.
        const tg::Text* label = &p == Lado1() ? player1Text.get() : player2Text.get();
        marcador::LineaFinal(world(), objeto, label ? label->text() : p.NombrePlayer, p.GolesActuales, color);
    };
    // Each side keeps its own line and only the colour tells the result: if side 2 wins,
    // Player2Nombre is green and Player1Nombre red. In a draw both are white and no laurel is lit.
    linea(gana1 ? "Player1Nombre" : "Player2Nombre", ganador, empate ? Blanco : Verde);
    linea(gana1 ? "Player2Nombre" : "Player1Nombre", perdedor, empate ? Blanco : Rojo);
    Mostrar(CalificanosCartel, true);
    if (CtrlJuego)
        if (auto* ads = CtrlJuego->gameObject().GetComponent<AdsManager>()) ads->ShowInterstitialAd();
}

void ControladorPartidoBase::destruirBloqueo() {
    if (tg::GameObject* b = Find("BloqueoPantalla")) Destroy(*b);
}

void ControladorPartidoBase::GirarPalo(float dt) {
    // Clearing the flags, instead of only skipping the turn, keeps an old press from moving the
    // cue when turning is allowed again.
    if (!PuedeGirarPalo()) InputGirarPaloIzq = InputGirarPaloDrch = false;
    marcador::GirarPalo(PaloTransform.get(), InputGirarPaloDrch, InputGirarPaloIzq, VelGirarPalo, dt);
}

void ControladorPartidoBase::Pausa() {
    if (terminado_) return;  // the final board is up: the pause menu stays closed
    pausa = !pausa;
    Mostrar(MenuPausa, pausa);
    Mostrar(VeloPausa, pausa);
    // In a mode where the pause does not stop play, the menu opens over a match that keeps
    // running.
    if (PausaDetieneElPartido()) world().SetPaused(pausa);
}

void ControladorPartidoBase::AbrirGooglePlay() {
    tg::Services& s = tg::Services::Of(world());
    s.OpenLink(s.settings().GetString("links.appStore"));
}

void ControladorPartidoBase::DetenerMesa() {
    marcador::DetenerMesa(world(), BolaFutbol.get());
}

bool ControladorPartidoBase::JuzgarBolasEnArcos() {
    // Each goal is judged before the result is combined. With `alguna` on the left of the or, a
    // hit in Arco1 would skip the judging of Arco2.
    bool alguna = false;
    for (const tg::ObjectRef& arco : {Arco1, Arco2})
        if (auto* a = arco ? arco->GetComponentInChildren<ArcoPartido>(true) : nullptr)
            alguna = a->JuzgarBolasDentro() || alguna;
    return alguna;
}

void ControladorPartidoBase::Sonar(const std::string& clip, float volume) {
    if (audioSource1) audioSource1->PlayOneShot(clip, volume);
}

void ControladorPartidoBase::MostrarFalta(const std::string& texto) {
    if (terminado_) return;  // after the final whistle nothing more is called
    Sonar(PitidoFalta);
    MostrarCartel(SilbatoCartel);
    if (SilbatoText) SilbatoText->SetText(texto);
    // Names the rival of the side active at this moment, so a foul has to be shown before the turn
    // passes; afterwards the line would name the side that fouled.
    cartel_dos_tiros::Mostrar(*this);
}

void ControladorPartidoBase::MostrarGol() {
    if (terminado_) return;
    MostrarCartel(GolCartel);
}

void ControladorPartidoBase::PublicarEstado() {
    // The callback outlives this call, so it holds a reference and tests it; once that is empty
    // the section is left unwritten.
    world().SetDumpSection("match", [self = tg::Ref<ControladorPartidoBase>(this)](nlohmann::json& out) {
        if (self) self->DumpMatch(out);
    });
}

void ControladorPartidoBase::DumpMatch(nlohmann::json& out) const {
    const LadoPartido* lados[2] = {Lado1(), Lado2()};
    // Sides are reported as 1 or 2, and 0 stands for none, as with a ball that has no owner.
    auto numero = [&](const LadoPartido* lado) {
        return !lado ? 0 : lado == lados[0] ? 1 : lado == lados[1] ? 2 : 0;
    };
    out["mode"] = NombreModo();
    out["active"] = numero(LadoActivo());
    // Taken from BolasPosicionadas and not from comenzado_.
    out["started"] = BolasPosicionadas;
    out["finished"] = terminado_;
    out["goalsToWin"] = GolesParaGanar;
    nlohmann::json sides = nlohmann::json::array();
    for (int i = 0; i < 2; ++i) {
        // Both entries are written even if a side is missing; that one then carries only its
        // number.
        nlohmann::json s{{"number", i + 1}};
        if (const LadoPartido* p = lados[i]) {
            s["name"] = p->NombrePlayer;
            s["score"] = p->GolesActuales;
            s["placed"] = p->PlayerBolasPosicionadas;
            s["faltaAFavor"] = p->FaltaAFavor;
            s["dobleTurno"] = p->DobleTurno;
            s["golInvalido"] = p->GolInvalido;
            s["golEnContra"] = p->GolEnContra;
            s["ballsOnTable"] = p->BolasEnMesa();
        }
        sides.push_back(std::move(s));
    }
    out["sides"] = std::move(sides);
    nlohmann::json balls = nlohmann::json::array();
    for (tg::GameObject* b : world().FindObjectsWithTag("Bola")) {
        const auto* bola = b->GetComponent<BolaPartido>();
        nlohmann::json e;
        e["name"] = b->name();
        e["owner"] = bola ? numero(bola->Dueno()) : 0;
        const tg::Vec3 p = b->position();
        e["position"] = {p.x, p.y, p.z};
        if (bola) {
            e["placed"] = bola->Posicionada;
            e["valid"] = bola->PosicionValida;
            e["tocoBola"] = bola->TocoBola;
            e["tocoBalon"] = bola->TocoBalon;
            e["efecto"] = bola->Efecto;
        }
        balls.push_back(std::move(e));
    }
    out["balls"] = std::move(balls);
    // Called last, so the mode finds the common keys already written and can add its own.
    DumpModo(out);
}

void ControladorPartidoBase::MostrarCartel(const tg::ObjectRef& cartel) {
    // The list holds the signs that are handled as one group; a new sign has to be added here to
    // be treated along with them.
    marcador::UnCartel(cartel, {GolCartel, SilbatoCartel, PartidoComenzadoCartel});
}

void ControladorPartidoBase::QuitarCartelSaque() {
    Mostrar(PartidoComenzadoCartel, false);
}

#include "CtrlPartidoUnJugador.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "BolaUnJugador.h"
#include "PlayerBot.h"
#include "PlayerCtrlUnJugador.h"
#include "ads/AdsManager.h"
#include "app/Services.h"
#include "audio/AudioSource.h"
#include "match/Colocacion.h"
#include "match/Marcador.h"
#include "match/MedidasMesa.h"
#include "physics/Body.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "prefs/PreferencesStore.h"
#include "prefs/Settings.h"
#include "render/MeshRenderer.h"
#include "runtime/World.h"
#include "settings/ClavesGuardado.h"
#include "settings/ControladorJuego.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using marcador::Mostrar;

// A damaged record can hold any count: never more balls per side than a match can have.
constexpr int kMaxBolas = 7;

}  // namespace

CtrlPartidoUnJugador::CtrlPartidoUnJugador() {
    Method("destruirBloqueo", &CtrlPartidoUnJugador::destruirBloqueo);
    Method("InvokeComenzarPartido", &CtrlPartidoUnJugador::InvokeComenzarPartido);
    Method("SoltarBola", &CtrlPartidoUnJugador::SoltarBola);
    Method("CambiarCamara", &CtrlPartidoUnJugador::CambiarCamara);
    Method("Pausa", &CtrlPartidoUnJugador::Pausa);
    Method("AbrirGooglePlay", &CtrlPartidoUnJugador::AbrirGooglePlay);
    Method("SalirDeModo1Jugador", &CtrlPartidoUnJugador::SalirDeModo1Jugador);
    Method("PasarTurno", &CtrlPartidoUnJugador::PasarTurno);
    Method("InputGirarPaloIzqOn", &CtrlPartidoUnJugador::InputGirarPaloIzqOn);
    Method("InputGirarPaloIzqOff", &CtrlPartidoUnJugador::InputGirarPaloIzqOff);
    Method("InputGirarPaloDrchOn", &CtrlPartidoUnJugador::InputGirarPaloDrchOn);
    Method("InputGirarPaloDrchOff", &CtrlPartidoUnJugador::InputGirarPaloDrchOff);
}

LadoUnJugador* CtrlPartidoUnJugador::Humano() const {
    return player1.get();
}
LadoUnJugador* CtrlPartidoUnJugador::Bot() const {
    return playerBot.get();
}

LadoUnJugador* CtrlPartidoUnJugador::LadoDe(const tg::GameObject* o) const {
    if (!o) return nullptr;
    if (player1 && o == &player1->gameObject()) return player1.get();
    if (playerBot && o == &playerBot->gameObject()) return playerBot.get();
    return nullptr;
}

bool CtrlPartidoUnJugador::HumanoActivo() const {
    return player1 && playerActivo.get() == &player1->gameObject();
}

void CtrlPartidoUnJugador::Awake() {
    world().SetDumpSection("match", [self = tg::Ref<CtrlPartidoUnJugador>(this)](nlohmann::json& out) {
        if (self) self->DumpMatch(out);
    });
    // 1. The game controller names the human.
    if (tg::GameObject* gc = FindWithTag("GameController")) CtrlJuego = gc->GetComponent<ControladorJuego>();
    if (player1) player1->NombrePlayer = CtrlJuego ? CtrlJuego->NombrePlayer1 : "Player1";
    // 2. The two sides; the computer's object sleeps until its first turn.
    if (tg::GameObject* p1 = Find("Player1")) player1 = p1->GetComponent<PlayerCtrlUnJugador>();
    if (tg::GameObject* pb = Find("PlayerBot")) playerBot = pb->GetComponent<PlayerBot>();
    if (!player1 || !playerBot) {
        Log("ControladorPartido: Player1 o PlayerBot no encontrado");
        return;
    }
    playerBot->gameObject().SetActive(false);

    if (!CtrlJuego) {
        // 4. The scene opened on its own: the first stadium and 5 + 5 plain balls.
        for (size_t i = 0; i < EstadiosList.size(); ++i) Mostrar(EstadiosList[i], i == 0);
        for (int i = 0; i < 10; ++i)
            CrearBola(i < 5 ? static_cast<LadoUnJugador&>(*player1) : *playerBot, nullptr, false, nullptr);
        // No flags or ads; the screen blocker still goes, so that the scene can be played on its own.
        Invoke("destruirBloqueo", 4.0);
        return;
    }
    // 3. From the match settings, or from the saved single-player match.
    const int estadio = CtrlJuego->EstadioValido(int(EstadiosList.size()));
    for (size_t i = 0; i < EstadiosList.size(); ++i) Mostrar(EstadiosList[i], int(i) == estadio);
    GolesParaGanar = CtrlJuego->GolesParaGanar;
    const int colorP1 = CtrlJuego->ColorP1, colorP2 = CtrlJuego->ColorP2;
    const bool rayada = colorP1 == colorP2;
    if (!CtrlJuego->CargarPartida) {
        const tg::Material m1 = CtrlJuego->MaterialBola(colorP1);
        const tg::Material m2 = CtrlJuego->MaterialBola(colorP2);
        const int n = std::clamp(CtrlJuego->NumeroBolas, 0, kMaxBolas);
        for (int i = 0; i < 2 * n; ++i) {
            if (i < n)
                CrearBola(*player1, &m1, false, nullptr);
            else
                CrearBola(*playerBot, &m2, rayada, nullptr);
        }
    } else {
        RestaurarBolas(*player1, claves::kBolasHumanoUnJugador, claves::kPrefijoBolaHumanoUnJugador, colorP1,
                       false);
        RestaurarBolas(*playerBot, claves::kBolasBotUnJugador, claves::kPrefijoBolaBotUnJugador, colorP2,
                       rayada);
        // A saved ball on the centre spot would sit on the football at the kick-off.
        colocacion::ApartarBolasDelCentro(world(), Find("BolasEnMesa"),
                                          [](tg::GameObject& b, tg::Vec3 libre) {
                                              if (auto* bola = b.GetComponent<BolaUnJugador>())
                                                  bola->PosInicial = libre;
                                          });
        player1->PlayerBolasPosicionadas = true;
        playerBot->PlayerBolasPosicionadas = true;
        if (TacoRenderer) TacoRenderer->SetMaterial(CtrlJuego->MaterialTaco(colorP1));
        Log("Bolas Cargadas");
    }
    // 5. Flags in the sides' colours, the ads, and the screen blocker's removal.
    for (const char* flag : {"BanderaP1", "Bandera2P1", "BanderaP2", "Bandera2P2"}) {
        tg::GameObject* f = Find(flag);
        tg::MeshRenderer* r = f ? f->GetComponentInChildren<tg::MeshRenderer>() : nullptr;
        if (!r) continue;
        const bool p1 = std::string_view(flag).ends_with("P1");
        r->SetMaterial(CtrlJuego->MaterialBola(p1 ? colorP1 : colorP2));
    }
    if (auto* ads = CtrlJuego->gameObject().GetComponent<AdsManager>()) {
        ads->ShowInterstitialAd();
        ads->LoadAd();
    }
    Invoke("destruirBloqueo", 4.0);
}

void CtrlPartidoUnJugador::CrearBola(LadoUnJugador& owner, const tg::Material* material, bool rayada,
                                     const tg::Vec3* restoredAt) {
    tg::GameObject* mesa = Find("BolasEnMesa");
    tg::GameObject* ball = Instantiate(BolaPrefab, mesa);
    if (!ball) return;
    auto* bola = ball->GetComponent<BolaUnJugador>();
    if (bola) bola->playerCtrl = &owner.gameObject();
    if (auto* r = ball->GetComponentInChildren<tg::MeshRenderer>(true)) {
        tg::Material m = material ? *material : r->material();
        if (rayada) m.mainTexture = BolaRayada;
        if (material || rayada) r->SetMaterial(m);
    }
    if (restoredAt) {
        ball->SetLocalPosition(*restoredAt);
        if (bola) {
            bola->PosInicial = *restoredAt;
            bola->Posicionada = true;
            bola->SetEnabled(true);
        }
        return;
    }
    // New balls wait in a row beside their owner's end of the pitch until they are put down.
    const bool humano = &owner == Humano();
    const int n = esperando_[humano ? 0 : 1]++;
    ball->SetLocalPosition({(humano ? -1.f : 1.f) * (1.2f + 0.42f * float(n)), 0.f, -3.05f});
}

void CtrlPartidoUnJugador::RestaurarBolas(LadoUnJugador& owner, const char* countKey, const char* prefix,
                                          int color, bool rayada) {
    const tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
    const int count = std::clamp(prefs.GetInt(countKey, 0), 0, kMaxBolas);
    const tg::Material m = CtrlJuego->MaterialBola(color);
    for (int j = 0; j < count; ++j) {
        const tg::Vec3 at(prefs.GetFloat(claves::ClaveBola(prefix, j, 'x'), 0.f), 0.f,
                          prefs.GetFloat(claves::ClaveBola(prefix, j, 'z'), 0.f));
        CrearBola(owner, &m, rayada, &at);
    }
}

void CtrlPartidoUnJugador::Start() {
    if (!player1 || !playerBot) return;
    marcador::ActivarMarcadores(player1Text.get(), GolesParaGanar);
    marcador::ActivarMarcadores(player2Text.get(), GolesParaGanar);
    if (CtrlJuego && CtrlJuego->CargarPartida) {
        const tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
        playerActivo = prefs.GetInt(claves::kPlayerActivoUnJugador, 0) == 1 ? &playerBot->gameObject()
                                                                            : &player1->gameObject();
        player1->GolesActuales = std::max(0, prefs.GetInt(claves::kGolesHumanoUnJugador, 0));
        playerBot->GolesActuales = std::max(0, prefs.GetInt(claves::kGolesBotUnJugador, 0));
        player1->golesAnteriores = player1->GolesActuales;
        playerBot->golesAnteriores = playerBot->GolesActuales;
        Invoke("InvokeComenzarPartido", 5.0);
        Log("playerActivoCargado");
    } else {
        playerActivo = &player1->gameObject();
    }
    // A saved match starts by itself after 5 s: nothing is put down meanwhile.
    if (CtrlJuego && CtrlJuego->CargarPartida) Mostrar(ColocarBolaBtn, false);
    ActualizarUI();
}

void CtrlPartidoUnJugador::Update(float dt) {
    GirarPalo(dt);
}

void CtrlPartidoUnJugador::destruirBloqueo() {
    if (tg::GameObject* b = Find("BloqueoPantalla")) Destroy(*b);
}

void CtrlPartidoUnJugador::InvokeComenzarPartido() {
    ComenzarPartido(playerActivo.get());
}

void CtrlPartidoUnJugador::ComenzarPartido(tg::GameObject*) {
    if (!player1 || !playerBot) return;
    BolasPosicionadas = true;
    comenzado_ = true;
    marcador::UnCartel(PartidoComenzadoCartel, {GolCartel, SilbatoCartel, PartidoComenzadoCartel});
    Sonar(PitidoInicial, 0.7f);
    Mostrar(CirculoColliderPosicion, false);
    Mostrar(Pl1ColliderPosicion, false);
    Mostrar(Pl2ColliderPosicion, false);
    for (tg::GameObject* b : FindObjectsWithTag("Bola")) {
        if (auto* col = b->GetComponent<tg::SphereCollider>()) {
            col->SetTrigger(false);
            // In play the computer's blocking rays must see the balls (while placing, the finger's ray
            // must not).
            col->SetRaycastTarget(true);
        }
        if (auto* body = b->GetComponent<tg::Body>()) {
            body->SetKinematic(false);
            body->SetUseGravity(true);
        }
    }
    if (BolaFutbol) {
        BolaFutbol->SetPosition({0.f, 0.f, 0.f});
        if (auto* body = BolaFutbol->GetComponent<tg::Body>()) body->SetKinematic(false);
        BolaFutbol->SetActive(true);
    }
    Mostrar(ColocarBolaBtn, false);
    player1->gameObject().SetActive(false);
    playerBot->gameObject().SetActive(false);
    if (playerActivo) playerActivo->SetActive(true);
    if (LadoUnJugador* activo = Activo()) activo->PrepararTiro();
    ActualizarUI();
}

void CtrlPartidoUnJugador::SaqueDelMedio() {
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
        if (auto* body = b->GetComponent<tg::Body>()) body->Halt();
        if (auto* bola = b->GetComponent<BolaUnJugador>()) b->SetPosition(bola->PosInicial);
    }
    Mostrar(GolCartel, false);
}

void CtrlPartidoUnJugador::PasarTurno() {
    Mostrar(GolCartel, false);
    Mostrar(SilbatoCartel, false);
    Mostrar(Arco1, false);
    Mostrar(Arco2, false);
    DetenerMesa();
    if (!player1 || !playerBot || terminado_) return;
    const bool humanoActivo = HumanoActivo();
    if (!humanoActivo && playerActivo.get() != &playerBot->gameObject()) return;
    player1->gameObject().SetActive(false);
    playerBot->gameObject().SetActive(false);
    // playerActivo names the next side before its object wakes: the computer's activation starts its
    // placement step from it.
    LadoUnJugador& siguiente = humanoActivo ? static_cast<LadoUnJugador&>(*playerBot) : *player1;
    playerActivo = &siguiente.gameObject();
    siguiente.gameObject().SetActive(true);
    ActualizarUI();
    if (!BolasPosicionadas) {
        // A placement turn (a ball placed again after a foul): nothing to aim yet.
        InputGirarPaloIzq = InputGirarPaloDrch = false;
        marcador::MostrarTodos({GirarIzqBtn, GirarDrchBtn, LineaDePuntos, FlechaEfectoIzq, FlechaEfectoDrch},
                               false);
        ZonasDeColocacion(siguiente);
        if (Handler)
            if (auto* rt = Handler->GetComponent<tg::RectTransform>()) rt->SetAnchoredPosition({0.f, -50.f});
        return;
    }
    siguiente.PrepararTiro();
    if (!Cam1 || !Cam1->activeSelf()) CambiarCamara();
    if (!humanoActivo) Mostrar(Vista3DBttn, true);  // the human's turn comes
}

void CtrlPartidoUnJugador::ZonasDeColocacion(const LadoUnJugador& siguiente) {
    // The first placement keeps the scene's zones (the computer's half is closed to the human).
    if (!siguiente.FaltaAFavor) return;
    Mostrar(CirculoColliderPosicion, true);
    Mostrar(Pl1ColliderPosicion, false);
    Mostrar(Pl2ColliderPosicion, false);
}

tg::Vec3 CtrlPartidoUnJugador::PuntoDeEspera(const LadoUnJugador& owner) const {
    return {(&owner == Humano() ? -1.f : 1.f) * 1.2f, 0.f, -3.05f};
}

void CtrlPartidoUnJugador::ConservarTurno() {
    DetenerMesa();
    ActualizarUI();
    if (LadoUnJugador* activo = Activo()) activo->PrepararTiro();
}

void CtrlPartidoUnJugador::SoltarBola() {
    if (!player1 || !playerBot) return;
    // Only in a placement turn: not while play runs, nor while a saved match waits to start.
    if (BolasPosicionadas || terminado_ || IsInvoking("InvokeComenzarPartido")) return;
    if (auto* humano = playerActivo ? playerActivo->GetComponent<PlayerCtrlUnJugador>() : nullptr)
        humano->SoltarBola();
    else if (auto* bot = playerActivo ? playerActivo->GetComponent<PlayerBot>() : nullptr)
        bot->SoltarBola();
    else
        return;
    Sonar(ChoqueBorde);
    if (player1->PlayerBolasPosicionadas && playerBot->PlayerBolasPosicionadas) {
        BolasPosicionadas = true;
        ComenzarPartido(playerActivo.get());
    }
}

void CtrlPartidoUnJugador::ActualizarUI() {
    if (!player1 || !playerBot) return;
    if (player1Text) player1Text->SetText(CtrlJuego ? CtrlJuego->NombrePlayer1 : "Player1");
    if (player2Text) player2Text->SetText(CtrlJuego ? playerBot->NombrePlayer : "Jugador IA");
    const bool humano = HumanoActivo();
    const bool bot = playerActivo.get() == &playerBot->gameObject();
    if (player1Text) player1Text->SetColor(humano ? Verde : Blanco);
    if (player2Text) player2Text->SetColor(bot ? Verde : Blanco);
    marcador::ColorearMarcadores(player1Text.get(), player1->GolesActuales, Blanco);
    marcador::ColorearMarcadores(player2Text.get(), playerBot->GolesActuales, Blanco);
}

void CtrlPartidoUnJugador::ComprobarGanador() {
    ActualizarUI();
    if (!player1 || !playerBot || terminado_) return;
    if (player1->GolesActuales >= GolesParaGanar)
        Declarar(*player1, "Laurel1", "Player1Nombre", *playerBot, "Player2Nombre");
    if (playerBot->GolesActuales >= GolesParaGanar)
        Declarar(*playerBot, "Laurel2", "Player2Nombre", *player1, "Player1Nombre");
}

void CtrlPartidoUnJugador::TurnoSinBolas(LadoUnJugador& sinBolas) {
    for (const tg::ObjectRef& o : {SliderPotencia, GolpearBolaBtn, CambiarBolaBtn, EfectoBola, BotonGuardar})
        Mostrar(o, false);
    LadoUnJugador* rival = sinBolas.Rival();
    if (rival && rival->BolasEnMesa() > 0) {
        if (!IsInvoking("PasarTurno")) Invoke("PasarTurno", 2.0);
        return;
    }
    if (terminado_ || !player1 || !playerBot) return;
    // Nobody can strike any more: the match ends with the score as it stands.
    const int g1 = player1->GolesActuales, g2 = playerBot->GolesActuales;
    if (g1 >= g2)
        Declarar(*player1, "Laurel1", "Player1Nombre", *playerBot, "Player2Nombre", g1 == g2);
    else
        Declarar(*playerBot, "Laurel2", "Player2Nombre", *player1, "Player1Nombre");
}

void CtrlPartidoUnJugador::Declarar(LadoUnJugador& ganador, const char* laurel, const char* nombreGanador,
                                    LadoUnJugador& perdedor, const char* nombrePerdedor, bool empate) {
    terminado_ = true;
    ganador_ = empate ? 3 : &ganador == Humano() ? 1 : 2;
    Sonar(PitidoFinal);
    player1->CancelInvoke();
    playerBot->CancelInvoke();
    // The final board stands over everything: no sign, no pause menu, and of the controls only its
    // own buttons.
    marcador::UnCartel({}, {GolCartel, SilbatoCartel, PartidoComenzadoCartel});
    pausa = false;
    InputGirarPaloIzq = InputGirarPaloDrch = false;
    marcador::MostrarTodos({SliderPotencia, GolpearBolaBtn, CambiarBolaBtn, Vista3DBttn, EfectoBola,
                            LineaDePuntos, FlechaEfectoIzq, FlechaEfectoDrch, GirarIzqBtn, GirarDrchBtn,
                            BotonGuardar, PausaBtn, ColocarBolaBtn, MenuPausa, Hud3D},
                           false);
    Mostrar(FinalPartidoCartel, true);
    if (tg::GameObject* l = Find(laurel); l && !empate)
        if (auto* img = l->GetComponent<tg::Image>()) img->SetColor(Amarillo);
    auto linea = [&](const char* objeto, LadoUnJugador& p, tg::Color color) {
        const tg::Text* label = &p == Humano() ? player1Text.get() : player2Text.get();
        marcador::LineaFinal(world(), objeto, label ? label->text() : p.NombrePlayer, p.GolesActuales, color);
    };
    linea(nombreGanador, ganador, empate ? Blanco : Verde);
    linea(nombrePerdedor, perdedor, empate ? Blanco : Rojo);
    Mostrar(CalificanosCartel, true);
    PedirInterstitial();
}

void CtrlPartidoUnJugador::PedirInterstitial() {
    if (!CtrlJuego) return;
    if (auto* ads = CtrlJuego->gameObject().GetComponent<AdsManager>()) ads->ShowInterstitialAd();
}

void CtrlPartidoUnJugador::CambiarCamara() {
    if (Cam1) Cam1->SetActive(!Cam1->activeSelf());
    if (Cam2) Cam2->SetActive(!Cam2->activeSelf());
}

void CtrlPartidoUnJugador::GirarPalo(float dt) {
    if (!HumanoActivo()) InputGirarPaloIzq = InputGirarPaloDrch = false;
    marcador::GirarPalo(PaloTransform.get(), InputGirarPaloDrch, InputGirarPaloIzq, VelGirarPalo, dt);
}

void CtrlPartidoUnJugador::AsignarEfectoBola(float x, float y) {
    if (!player1 || !HumanoActivo()) return;
    player1->efectoBolaX = x;
    player1->efectoBolaY = y;
    marcador::IndicadorEfecto(LineaDePuntos.get(), FlechaEfectoIzq.get(), FlechaEfectoDrch.get(), y);
}

void CtrlPartidoUnJugador::Pausa() {
    if (terminado_) return;  // the final board is up: the pause menu stays closed
    pausa = !pausa;
    Mostrar(MenuPausa, pausa);
}

void CtrlPartidoUnJugador::AbrirGooglePlay() {
    tg::Services& s = tg::Services::Of(world());
    s.OpenLink(s.settings().GetString("links.appStore"));
}

void CtrlPartidoUnJugador::SalirDeModo1Jugador() {
    LoadScene(0);
}

void CtrlPartidoUnJugador::DetenerMesa() {
    marcador::DetenerMesa(world(), BolaFutbol.get());
}

void CtrlPartidoUnJugador::RecogerBolasFuera() {
    auto fuera = [](const tg::GameObject& o) {
        const tg::Vec3 p = o.position();
        return p.y < -0.5f || std::abs(p.x) > mesa::kLargo * 0.5f + mesa::kFondoArco + 0.3f ||
               std::abs(p.z) > mesa::kAncho * 0.5f + 0.3f;
    };
    if (BolaFutbol && BolaFutbol->activeSelf() && fuera(*BolaFutbol)) {
        if (auto* body = BolaFutbol->GetComponent<tg::Body>()) body->Halt();
        BolaFutbol->SetPosition({0.f, 0.f, 0.f});
        Log("Balon fuera de la mesa");
    }
    for (tg::GameObject* b : FindObjectsWithTag("Bola")) {
        auto* bola = b->GetComponent<BolaUnJugador>();
        if (!bola || !bola->Posicionada || !fuera(*b)) continue;
        if (auto* body = b->GetComponent<tg::Body>()) body->Halt();
        b->SetPosition(bola->PosInicial);
        Log("Bola fuera de la mesa");
    }
}

void CtrlPartidoUnJugador::Sonar(const std::string& clip, float volume) {
    if (audioSource1) audioSource1->PlayOneShot(clip, volume);
}

void CtrlPartidoUnJugador::MostrarFalta(const std::string& texto) {
    if (terminado_) return;  // after the final whistle nothing more is called
    Sonar(PitidoFalta);
    marcador::UnCartel(SilbatoCartel, {GolCartel, SilbatoCartel, PartidoComenzadoCartel});
    if (SilbatoText) SilbatoText->SetText(texto);
}

void CtrlPartidoUnJugador::MostrarGol() {
    if (terminado_) return;
    marcador::UnCartel(GolCartel, {GolCartel, SilbatoCartel, PartidoComenzadoCartel});
}

void CtrlPartidoUnJugador::QuitarCartelSaque() {
    Mostrar(PartidoComenzadoCartel, false);
}

void CtrlPartidoUnJugador::BloquearGiroPalo() {
    InputGirarPaloIzq = InputGirarPaloDrch = false;
    Mostrar(GirarIzqBtn, false);
    Mostrar(GirarDrchBtn, false);
}

void CtrlPartidoUnJugador::DumpMatch(nlohmann::json& out) const {
    auto side = [](const LadoUnJugador* p) {
        nlohmann::json s;
        if (!p) return s;
        s["name"] = p->NombrePlayer;
        s["score"] = p->GolesActuales;
        s["placed"] = p->PlayerBolasPosicionadas;
        s["faltaAFavor"] = p->FaltaAFavor;
        s["dobleTurno"] = p->DobleTurno;
        s["balls"] = p->BolasEnMesa();
        return s;
    };
    out["mode"] = "solo";
    out["active"] = HumanoActivo() ? 1 : Activo() ? 2 : 0;
    out["started"] = BolasPosicionadas;
    out["finished"] = terminado_;
    out["winner"] = ganador_;
    out["goalsToWin"] = GolesParaGanar;
    out["player1"] = side(Humano());
    out["playerBot"] = side(Bot());
}

#include "CtrlPartidoUnJugador.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "BolaUnJugador.h"
#include "CartelPensando.h"
#include "PlayerBot.h"
#include "PlayerCtrlUnJugador.h"
#include "ads/AdsManager.h"
#include "app/Services.h"
#include "audio/AudioSource.h"
#include "game/ControladorJuego.h"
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
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using marcador::Mostrar;

// A damaged record can hold any count: never more balls per side than a match can have.

}  // namespace

CtrlPartidoUnJugador::CtrlPartidoUnJugador() {
    BolaPrefab = "BolaUnJugador";
    Method("InvokeComenzarPartido", &CtrlPartidoUnJugador::InvokeComenzarPartido);
    Method("SoltarBola", &CtrlPartidoUnJugador::SoltarBola);
    Method("CambiarCamara", &CtrlPartidoUnJugador::CambiarCamara);
    Method("SalirDeModo1Jugador", &CtrlPartidoUnJugador::SalirDeModo1Jugador);
    Method("PasarTurno", &CtrlPartidoUnJugador::PasarTurno);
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

LadoPartido* CtrlPartidoUnJugador::Lado1() const {
    return player1.get();
}
LadoPartido* CtrlPartidoUnJugador::Lado2() const {
    return playerBot.get();
}
LadoPartido* CtrlPartidoUnJugador::LadoActivo() const {
    return Activo();
}

bool CtrlPartidoUnJugador::HumanoActivo() const {
    return player1 && playerActivo.get() == &player1->gameObject();
}

void CtrlPartidoUnJugador::Awake() {
    PublicarEstado();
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
        const int n = std::clamp(CtrlJuego->NumeroBolas, 0, kMaxBolasPorLado);
        for (int i = 0; i < 2 * n; ++i) {
            if (i < n)
                CrearBola(*player1, &m1, false, nullptr);
            else
                CrearBola(*playerBot, &m2, rayada, nullptr);
        }
    } else {
        RestaurarBolas(claves::kRegistroUnJugador, colorP1, colorP2, rayada);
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

void CtrlPartidoUnJugador::Start() {
    if (!player1 || !playerBot) return;
    marcador::ActivarMarcadores(player1Text.get(), GolesParaGanar);
    marcador::ActivarMarcadores(player2Text.get(), GolesParaGanar);
    if (CtrlJuego && CtrlJuego->CargarPartida) {
        playerActivo = registro_.activo == 1 ? &playerBot->gameObject() : &player1->gameObject();
        RestaurarMarcador();
        Invoke("InvokeComenzarPartido", 5.0);
        Log("playerActivoCargado");
    } else {
        playerActivo = &player1->gameObject();
    }
    // A saved match starts by itself after 5 s: nothing is put down meanwhile.
    if (CtrlJuego && CtrlJuego->CargarPartida) Mostrar(ColocarBolaBtn, false);
    ActualizarUI();
}

void CtrlPartidoUnJugador::InvokeComenzarPartido() {
    ComenzarPartido(playerActivo.get());
}

void CtrlPartidoUnJugador::ComenzarPartido(tg::GameObject*) {
    if (!player1 || !playerBot) return;
    EmpezarJuego();
    player1->gameObject().SetActive(false);
    playerBot->gameObject().SetActive(false);
    if (playerActivo) playerActivo->SetActive(true);
    if (LadoUnJugador* activo = Activo()) activo->PrepararTiro();
    ActualizarUI();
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
        // The first placement keeps the scene's zones (the computer's half is closed to the human).
        TurnoDeColocacion(siguiente);
        if (Handler)
            if (auto* rt = Handler->GetComponent<tg::RectTransform>()) rt->SetAnchoredPosition({0.f, -50.f});
        return;
    }
    siguiente.PrepararTiro();
    if (!Cam1 || !Cam1->activeSelf()) CambiarCamara();
    if (!humanoActivo) Mostrar(Vista3DBttn, true);  // the human's turn comes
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

void CtrlPartidoUnJugador::CambiarCamara() {
    if (Cam1) Cam1->SetActive(!Cam1->activeSelf());
    if (Cam2) Cam2->SetActive(!Cam2->activeSelf());
}

void CtrlPartidoUnJugador::AsignarEfectoBola(float x, float y) {
    if (!player1 || !HumanoActivo()) return;
    player1->efectoBolaX = x;
    player1->efectoBolaY = y;
    marcador::IndicadorEfecto(LineaDePuntos.get(), FlechaEfectoIzq.get(), FlechaEfectoDrch.get(), y);
}

void CtrlPartidoUnJugador::AlTerminar(LadoPartido& ganador, bool empate) {
    ganador_ = empate ? 3 : &ganador == Humano() ? 1 : 2;
    Mostrar(Hud3D, false);
    cartel_pensando::Mostrar(world(), false);  // the final board never sits over a thinking sign
}

void CtrlPartidoUnJugador::DumpModo(nlohmann::json& out) const {
    out["winner"] = ganador_;
}

void CtrlPartidoUnJugador::SalirDeModo1Jugador() {
    LoadScene(0);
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

void CtrlPartidoUnJugador::BloquearGiroPalo() {
    InputGirarPaloIzq = InputGirarPaloDrch = false;
    Mostrar(GirarIzqBtn, false);
    Mostrar(GirarDrchBtn, false);
}

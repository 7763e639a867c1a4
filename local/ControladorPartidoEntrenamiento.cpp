#include "ControladorPartidoEntrenamiento.h"

#include <nlohmann/json.hpp>

#include "BolaEntrenamiento.h"
#include "PlayerCtrlEntrenamiento.h"
#include "ads/AdsManager.h"
#include "app/Services.h"
#include "audio/AudioSource.h"
#include "game/ControladorJuego.h"
#include "match/Marcador.h"
#include "prefs/PreferencesStore.h"
#include "render/MeshRenderer.h"
#include "runtime/World.h"
#include "settings/ClavesGuardado.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

using marcador::ColorearMarcadores;
using marcador::Mostrar;

}  // namespace

ControladorPartidoEntrenamiento::ControladorPartidoEntrenamiento() {
    BolaPrefab = "BolaEntrenamiento";
    Method("InvokeComenzarPartido", &ControladorPartidoEntrenamiento::InvokeComenzarPartido);
    Method("SoltarBola", &ControladorPartidoEntrenamiento::SoltarBola);
    Method("CambiarCamara", &ControladorPartidoEntrenamiento::CambiarCamara);
    Method("SalirDeModoLocal", &ControladorPartidoEntrenamiento::SalirDeModoLocal);
    Method("PasarTurno", &ControladorPartidoEntrenamiento::PasarTurno);
}

void ControladorPartidoEntrenamiento::Awake() {
    PublicarEstado();

    // 1-2. The game controller and the two players.
    if (tg::GameObject* gc = FindWithTag("GameController")) CtrlJuego = gc->GetComponent<ControladorJuego>();
    if (player1) player1->NombrePlayer = CtrlJuego ? CtrlJuego->NombrePlayer1 : "Player1";
    if (player2) player2->NombrePlayer = CtrlJuego ? CtrlJuego->NombrePlayer2 : "Player2";
    if (tg::GameObject* p1 = Find("Player1")) player1 = p1->GetComponent<PlayerCtrlEntrenamiento>();
    if (tg::GameObject* p2 = Find("Player2")) player2 = p2->GetComponent<PlayerCtrlEntrenamiento>();
    if (!player1 || !player2) {
        Log("ControladorPartido: Player1 o Player2 no encontrado");
        return;
    }

    if (CtrlJuego) {
        // 3. From the match settings (or the saved local match).
        const int estadio = CtrlJuego->EstadioValido(int(EstadiosList.size()));
        for (size_t i = 0; i < EstadiosList.size(); ++i) Mostrar(EstadiosList[i], int(i) == estadio);
        GolesParaGanar = CtrlJuego->GolesParaGanar;
        const bool rayada = CtrlJuego->ColorP1 == CtrlJuego->ColorP2;
        if (!CtrlJuego->CargarPartida) {
            const tg::Material m1 = CtrlJuego->MaterialBola(CtrlJuego->ColorP1);
            const tg::Material m2 = CtrlJuego->MaterialBola(CtrlJuego->ColorP2);
            const int n = std::max(0, CtrlJuego->NumeroBolas);
            for (int i = 0; i < 2 * n; ++i) {
                if (i < n)
                    CrearBola(*player1, &m1, false, nullptr);
                else
                    CrearBola(*player2, &m2, rayada, nullptr);
            }
        } else {
            RestaurarBolas(claves::kRegistroLocal, CtrlJuego->ColorP1, CtrlJuego->ColorP2, rayada);
            player1->PlayerBolasPosicionadas = true;
            player2->PlayerBolasPosicionadas = true;
        }
        if (TacoRenderer) TacoRenderer->SetMaterial(CtrlJuego->MaterialTaco(CtrlJuego->ColorP1));
        // 5. Flags in the players' colours.
        for (const char* flag : {"BanderaP1", "Bandera2P1", "BanderaP2", "Bandera2P2"}) {
            tg::GameObject* f = Find(flag);
            tg::MeshRenderer* r = f ? f->GetComponentInChildren<tg::MeshRenderer>() : nullptr;
            if (!r) continue;
            const bool p1 = std::string_view(flag).ends_with("P1");
            tg::Material m = r->material();
            m.color = CtrlJuego->MaterialBola(p1 ? CtrlJuego->ColorP1 : CtrlJuego->ColorP2).color;
            r->SetMaterial(m);
        }
        // Then an interstitial over the match start, and the banner.
        if (auto* ads = CtrlJuego->gameObject().GetComponent<AdsManager>()) {
            ads->ShowInterstitialAd();
            ads->LoadAd();
        }
    } else {
        // 4. The scene opened on its own: the first stadium and 5 + 5 plain balls.
        for (size_t i = 0; i < EstadiosList.size(); ++i) Mostrar(EstadiosList[i], i == 0);
        for (int i = 0; i < 10; ++i) CrearBola(i < 5 ? *player1 : *player2, nullptr, false, nullptr);
    }
    // 6. The screen blocker covers the table while it is set up.
    Invoke("destruirBloqueo", 4.0);
}

void ControladorPartidoEntrenamiento::Start() {
    if (!player1 || !player2) return;
    marcador::ActivarMarcadores(player1Text.get(), GolesParaGanar);
    marcador::ActivarMarcadores(player2Text.get(), GolesParaGanar);
    if (CtrlJuego && CtrlJuego->CargarPartida) {
        playerActivo = registro_.activo == 1 ? player2 : player1;
        RestaurarMarcador();
        Invoke("InvokeComenzarPartido", 5.0);
        Log("playerActivoCargado");
    } else {
        playerActivo = player1;
    }
    // A saved match starts by itself after 5 s: nothing is put down meanwhile.
    if (CtrlJuego && CtrlJuego->CargarPartida) Mostrar(ColocarBolaBtn, false);
    ActualizarUI();
}

LadoPartido* ControladorPartidoEntrenamiento::Lado1() const {
    return player1.get();
}
LadoPartido* ControladorPartidoEntrenamiento::Lado2() const {
    return player2.get();
}
LadoPartido* ControladorPartidoEntrenamiento::LadoActivo() const {
    return playerActivo.get();
}

void ControladorPartidoEntrenamiento::InvokeComenzarPartido() {
    ComenzarPartido(playerActivo.get());
}

void ControladorPartidoEntrenamiento::ComenzarPartido(PlayerCtrlEntrenamiento* playerActivoAtr) {
    if (!playerActivoAtr || !player1 || !player2) return;
    EmpezarJuego();
    player1->gameObject().SetActive(false);
    player2->gameObject().SetActive(false);
    playerActivo = playerActivoAtr;
    playerActivo->gameObject().SetActive(true);
    playerActivo->PrepararTiro();
    ActualizarUI();
}

void ControladorPartidoEntrenamiento::PasarTurno() {
    Mostrar(GolCartel, false);
    Mostrar(SilbatoCartel, false);
    Mostrar(Arco1, false);
    Mostrar(Arco2, false);
    DetenerMesa();
    if (!player1 || !player2) return;
    PlayerCtrlEntrenamiento* siguiente;
    if (playerActivo == player1.get())
        siguiente = player2.get();
    else if (playerActivo == player2.get())
        siguiente = player1.get();
    else
        return;
    player1->gameObject().SetActive(false);
    player2->gameObject().SetActive(false);
    playerActivo = siguiente;
    siguiente->gameObject().SetActive(true);
    ActualizarUI();
    if (!BolasPosicionadas) {
        // The first placement closes the rival's half; a ball placed again after a foul goes anywhere
        // outside the centre circle.
        TurnoDeColocacionPorMitades(*siguiente);
        Log("Cambio de player");
        return;
    }
    siguiente->PrepararTiro();
    if (!Cam1 || !Cam1->activeSelf()) CambiarCamara();
    Mostrar(Vista3DBttn, true);
    Log("Cambio de player");
}

void ControladorPartidoEntrenamiento::ConservarTurno() {
    DetenerMesa();
    ActualizarUI();
    Mostrar(Vista3DBttn, true);
    if (playerActivo) playerActivo->PrepararTiro();
}

void ControladorPartidoEntrenamiento::ActualizarUI() {
    if (!player1 || !player2) return;
    if (player1Text) player1Text->SetText(CtrlJuego ? CtrlJuego->NombrePlayer1 : "Player1");
    if (player2Text) player2Text->SetText(CtrlJuego ? CtrlJuego->NombrePlayer2 : "Player2");
    const bool uno = playerActivo == player1.get();
    if (player1Text) player1Text->SetColor(uno ? Amarillo : Blanco);
    if (player2Text) player2Text->SetColor(uno ? Blanco : Amarillo);
    ColorearMarcadores(player1Text.get(), player1->GolesActuales, Blanco);
    ColorearMarcadores(player2Text.get(), player2->GolesActuales, Blanco);
}

void ControladorPartidoEntrenamiento::SoltarBola() {
    if (!playerActivo || !player1 || !player2) return;
    // Only in a placement turn: not while play runs, nor while a saved match waits to start.
    if (BolasPosicionadas || terminado_ || IsInvoking("InvokeComenzarPartido")) return;
    playerActivo->SoltarBola();
    Sonar(ChoqueBorde);
    if (player1->PlayerBolasPosicionadas && player2->PlayerBolasPosicionadas) {
        BolasPosicionadas = true;
        ComenzarPartido(player1.get());
    }
}

void ControladorPartidoEntrenamiento::CambiarCamara() {
    if (Cam1) Cam1->SetActive(!Cam1->activeSelf());
    if (Cam2) Cam2->SetActive(!Cam2->activeSelf());
    Mostrar(Vista3DBttn, true);
}

void ControladorPartidoEntrenamiento::AsignarEfectoBola(float x, float y) {
    if (playerActivo) {
        playerActivo->efectoBolaX = x;
        playerActivo->efectoBolaY = y;
    }
    marcador::IndicadorEfecto(LineaDePuntos.get(), FlechaEfectoIzq.get(), FlechaEfectoDrch.get(), y);
}

void ControladorPartidoEntrenamiento::SalirDeModoLocal() {
    LoadScene(0);
}

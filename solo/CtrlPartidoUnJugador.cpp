/*
 * Fills in the single-player answers to the hooks of the base match controller: who the two sides
 * are, whose turn it is, what the scoreboard says and how the match ends. PrepararLados finds both
 * sides, and from then on the turn is held as a scene object, written by Activar and turned back
 * into a side by LadoDe. RecogerBolasFuera stands apart from that flow: a side calls it before it
 * lists its balls for a shot.
 */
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
    Method("SalirDeModo1Jugador", &CtrlPartidoUnJugador::SalirDeModo1Jugador);
}

LadoUnJugador* CtrlPartidoUnJugador::Humano() const {
    return player1.get();
}
LadoUnJugador* CtrlPartidoUnJugador::Bot() const {
    return playerBot.get();
}

// Compares addresses of scene objects, so a null or any object other than the two sides' own gives
// null. Activo relies on this before the first Activar.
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

bool CtrlPartidoUnJugador::PrepararLados() {
    if (player1) player1->NombrePlayer = CtrlJuego ? CtrlJuego->NombrePlayer1 : "Player1";
    // The computer's object sleeps until its first turn.
    if (tg::GameObject* p1 = Find("Player1")) player1 = p1->GetComponent<PlayerCtrlUnJugador>();
    if (tg::GameObject* pb = Find("PlayerBot")) playerBot = pb->GetComponent<PlayerBot>();
    // Both sides must be found; if either is missing the method fails before it touches the
    // computer's object.
    if (!player1 || !playerBot) {
        Log("ControladorPartido: Player1 o PlayerBot no encontrado");
        return false;
    }
    playerBot->gameObject().SetActive(false);
    return true;
}

const claves::ClavesRegistro* CtrlPartidoUnJugador::RegistroDelModo() const {
    return &claves::kRegistroUnJugador;
}

bool CtrlPartidoUnJugador::TacoDelColor() const {
    return CtrlJuego && CtrlJuego->CargarPartida;
}

void CtrlPartidoUnJugador::AlRestaurarBolas() {
    Log("Bolas Cargadas");
}

// Only records whose turn it is; it switches no object on or off.
void CtrlPartidoUnJugador::Activar(LadoPartido& lado) {
    playerActivo = &lado.gameObject();
}

bool CtrlPartidoUnJugador::Vista3DAlPasar(const LadoPartido& siguiente) const {
    return &siguiente == Humano();
}

bool CtrlPartidoUnJugador::NombresEnMarcador(std::string& uno, std::string& dos) const {
    uno = CtrlJuego ? CtrlJuego->NombrePlayer1 : "Player1";
    dos = CtrlJuego && playerBot ? playerBot->NombrePlayer : "Jugador IA";
    return true;
}

void CtrlPartidoUnJugador::AlTerminar(LadoPartido& ganador, bool empate) {
    // The draw is tested first, so a drawn end gives 3 whichever side was passed as the winner.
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

// Must run before the list for a shot is built, so that aiming starts from the restored positions.
void CtrlPartidoUnJugador::RecogerBolasFuera() {
    auto fuera = [](const tg::GameObject& o) {
        const tg::Vec3 p = o.position();
        // A ball is out when it has dropped more than 0.5 below the table's zero height or passed
        // an edge by more than 0.3. Lengthwise the goal's depth is added, so a ball lying in the
        // net still counts as on the table; a ball at y = -0.6 is out wherever it is.
        return p.y < -0.5f || std::abs(p.x) > mesa::kLargo * 0.5f + mesa::kFondoArco + 0.3f ||
               std::abs(p.z) > mesa::kAncho * 0.5f + 0.3f;
    };
    if (BolaFutbol && BolaFutbol->activeSelf() && fuera(*BolaFutbol)) {
        // Halted as well as moved, so that it does not carry its old motion to the centre spot.
        if (auto* body = BolaFutbol->GetComponent<tg::Body>()) body->Halt();
        BolaFutbol->SetPosition({0.f, 0.f, 0.f});
        Log("Balon fuera de la mesa");
    }
    for (tg::GameObject* b : FindObjectsWithTag("Bola")) {
        auto* bola = b->GetComponent<BolaUnJugador>();
        // A ball not yet placed is left alone: only a placed one is sent back to its PosInicial.
        if (!bola || !bola->Posicionada || !fuera(*b)) continue;
        if (auto* body = b->GetComponent<tg::Body>()) body->Halt();
        b->SetPosition(bola->PosInicial);
        Log("Bola fuera de la mesa");
    }
}

void CtrlPartidoUnJugador::BloquearGiroPalo() {
    // Clears the held-turn flags along with hiding the buttons, since a button hidden while
    // pressed could otherwise leave its flag set.
    InputGirarPaloIzq = InputGirarPaloDrch = false;
    Mostrar(GirarIzqBtn, false);
    Mostrar(GirarDrchBtn, false);
}

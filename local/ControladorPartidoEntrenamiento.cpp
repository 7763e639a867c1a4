/*
 * Fills in what the shared match controller leaves to the local mode: the ball prefab, the two
 * players, the keys of the saved record and the reaction to a camera switch.
 */
#include "ControladorPartidoEntrenamiento.h"

#include "PlayerCtrlEntrenamiento.h"
#include "game/ControladorJuego.h"
#include "match/Marcador.h"
#include "runtime/World.h"
#include "settings/ClavesGuardado.h"

ControladorPartidoEntrenamiento::ControladorPartidoEntrenamiento() {
    BolaPrefab = "BolaEntrenamiento";
    Method("SalirDeModoLocal", &ControladorPartidoEntrenamiento::SalirDeModoLocal);
}

bool ControladorPartidoEntrenamiento::PrepararLados() {
    if (player1) player1->NombrePlayer = CtrlJuego ? CtrlJuego->NombrePlayer1 : "Player1";
    if (player2) player2->NombrePlayer = CtrlJuego ? CtrlJuego->NombrePlayer2 : "Player2";
    if (tg::GameObject* p1 = Find("Player1")) player1 = p1->GetComponent<PlayerCtrlEntrenamiento>();
    if (tg::GameObject* p2 = Find("Player2")) player2 = p2->GetComponent<PlayerCtrlEntrenamiento>();
    // A reference set beforehand survives when its scene object is not found, so setup fails only
    // if a side is still empty after both lookups.
    if (!player1 || !player2) {
        Log("ControladorPartido: Player1 o Player2 no encontrado");
        return false;
    }
    return true;
}

const claves::ClavesRegistro* ControladorPartidoEntrenamiento::RegistroDelModo() const {
    // GuardarModoLocal writes the match with this same key set, so the two must change together.
    return &claves::kRegistroLocal;
}

void ControladorPartidoEntrenamiento::AlCambiarCamara() {
    marcador::Mostrar(Vista3DBttn, true);
}

void ControladorPartidoEntrenamiento::SalirDeModoLocal() {
    LoadScene(0);
}

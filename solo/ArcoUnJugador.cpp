/*
 * The single-player answers to the steps of a foul in goal, which differ by whether the ball's
 * owner is the computer.
 */
#include "ArcoUnJugador.h"

#include "LadoUnJugador.h"
#include "match/ControladorPartidoBase.h"
#include "physics/Body.h"
#include "runtime/World.h"

void ArcoUnJugador::DetenerAlCobrar() {
    if (BolasEnMesaTransform)
        for (tg::GameObject* b : BolasEnMesaTransform->children())
            if (auto* body = b->GetComponent<tg::Body>()) body->Halt();
}

void ArcoUnJugador::TrasDevolver(tg::GameObject& ball, LadoPartido& dueno) {
    // The cast relies on each side of this mode being a LadoUnJugador.
    if (!static_cast<LadoUnJugador&>(dueno).EsBot()) dueno.bolaIndice = 0;
    ball.SetActive(false);
    Arco().SetActive(false);
}

std::string ArcoUnJugador::LineaFaltaAlRival(const LadoPartido& dueno) const {
    return static_cast<const LadoUnJugador&>(dueno).EsBot() ? "Falta A Bot" : "Falta A Player1";
}

void ArcoUnJugador::SenalDeFalta(const LadoPartido&) {
    // The sound belongs to the match controller, not to the goal.
    ControladorPartidoBase* c = Controlador();
    c->Sonar(c->PitidoFalta);
}

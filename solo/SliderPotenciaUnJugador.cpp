/*
 * Passes the slider's power to the human player's strike; without a controller, a player or the
 * human's turn, the strike is dropped.
 */
#include "SliderPotenciaUnJugador.h"

#include "CtrlPartidoUnJugador.h"
#include "PlayerCtrlUnJugador.h"
#include "runtime/World.h"

void SliderPotenciaUnJugador::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
}

void SliderPotenciaUnJugador::Golpear(int potencia) {
    if (CtrlPartido && CtrlPartido->player1 && CtrlPartido->HumanoActivo())
        CtrlPartido->player1->GolpearBola(potencia);
}

/*
 * Hands a call of the registered CambiarBola method on to the human side; with no controller or no
 * human side found, the call does nothing.
 */
#include "BotonCambiarBolaUnJugador.h"

#include "CtrlPartidoUnJugador.h"
#include "PlayerCtrlUnJugador.h"
#include "runtime/World.h"

BotonCambiarBolaUnJugador::BotonCambiarBolaUnJugador() {
    Method("CambiarBola", &BotonCambiarBolaUnJugador::CambiarBola);
}

void BotonCambiarBolaUnJugador::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
}

void BotonCambiarBolaUnJugador::CambiarBola() {
    if (CtrlPartido && CtrlPartido->player1) CtrlPartido->player1->CambiarBola();
}

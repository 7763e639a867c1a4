/*
 * While the human side still has balls to place and is active, every frame passes the selected one
 * to the touch handler; shots then go through the base class with the slider.
 */
#include "PlayerCtrlUnJugador.h"

#include "BolaUnJugador.h"
#include "CtrlPartidoUnJugador.h"
#include "HandlerTouchUnJugador.h"
#include "SliderPotenciaUnJugador.h"
#include "audio/AudioSource.h"
#include "match/Apuntado.h"
#include "match/Marcador.h"
#include "physics/Body.h"
#include "runtime/World.h"

PlayerCtrlUnJugador::PlayerCtrlUnJugador() = default;

void PlayerCtrlUnJugador::Start() {
    ConstruirLista();
}

void PlayerCtrlUnJugador::Update(float) {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    // Either flag alone stops placement, so this side's finished balls stay put even if the
    // match-wide flag is still false.
    if (!c || c->BolasPosicionadas || PlayerBolasPosicionadas || !c->HumanoActivo()) return;
    PosicionarBola();
}

void PlayerCtrlUnJugador::PosicionarBola() {
    // On failure nothing is dereferenced, and Update retries next frame.
    if (!SacarBolaSeleccionada()) return;
    if (_HandlerTouch) _HandlerTouch->posicionarBola(*BolaSeleccionada);
}

void PlayerCtrlUnJugador::PrepararTiro() {
    PrepararTiroAMano(SliderPot.get());
}

void PlayerCtrlUnJugador::GolpearBola(int potencia) {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c || !BolaSeleccionada) return;
    GolpearConEfecto(potencia, c->Hud3D);  // the single-player mode also hides its 3D-view pad
}

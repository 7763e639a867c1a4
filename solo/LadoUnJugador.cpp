/*
 * Links a side to its match controller and routes shot preparation, judgement and fouls through
 * it.
 */
#include "LadoUnJugador.h"

#include "BolaUnJugador.h"
#include "CtrlPartidoUnJugador.h"
#include "match/Marcador.h"
#include "runtime/World.h"

void LadoUnJugador::Awake() {
    // Set before the base Awake runs, because Controlador answers from this reference.
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
    LadoPartido::Awake();
}

ControladorPartidoBase* LadoUnJugador::Controlador() const {
    return CtrlPartido.get();
}

LadoUnJugador* LadoUnJugador::Rival() const {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    return c ? static_cast<LadoUnJugador*>(c->Rival(*this)) : nullptr;
}

void LadoUnJugador::ListaParaTiro() {
    if (CtrlPartido) CtrlPartido->RecogerBolasFuera();
    ConstruirLista();
}

bool LadoUnJugador::AntesDeJuzgar() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    c->ComprobarGanador();
    return !c->partidoTerminado();
}

void LadoUnJugador::PasarTrasFalta() {
    // The flag goes first because the computer copies DobleTurno into its search when it prepares
    // a shot.
    if (LadoUnJugador* rival = Rival()) rival->DobleTurno = true;
    CtrlPartido->PasarTurno();
}

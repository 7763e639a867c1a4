/*
 * Steps shared by both sides, run against the match controller that Awake looks up by name.
 * Placing goes from SacarBolaSeleccionada through DejarBolaSeleccionada to AvanzarBola;
 * ListaParaTiro readies the balls for a shot, and judging goes back to the controller for the
 * winner and the turn.
 */
#include "LadoUnJugador.h"

#include "BolaUnJugador.h"
#include "CtrlPartidoUnJugador.h"
#include "match/Marcador.h"
#include "runtime/World.h"

void LadoUnJugador::Awake() {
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

bool LadoUnJugador::SacarBolaSeleccionada() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (PlayerBolasPosicionadas || !c) return false;
    // The football is hidden before the ball check, so a false return for want of a selected ball
    // still leaves it off the table.
    if (c->BolaFutbol) c->BolaFutbol->SetActive(false);
    if (!BolaSeleccionada) return false;
    BolaSeleccionada->SetActive(true);
    if (auto* bola = BolaSeleccionada->GetComponent<BolaUnJugador>()) bola->SetEnabled(true);
    if (FlechaBola) FlechaBola->SetPosition(BolaSeleccionada->position());
    return true;
}

void LadoUnJugador::DejarBolaSeleccionada() {
    if (!BolaSeleccionada) return;
    if (auto* bola = BolaSeleccionada->GetComponent<BolaUnJugador>()) {
        bola->SetEnabled(true);
        bola->PosInicial = BolaSeleccionada->position();
        bola->Posicionada = true;
    }
}

void LadoUnJugador::ListaParaTiro() {
    if (CtrlPartido) CtrlPartido->RecogerBolasFuera();
    ConstruirLista();
}

void LadoUnJugador::AvanzarBola() {
    ++bolaIndice;
    // With three balls, index 2 steps to 3, which exceeds 2, so it wraps to 0 and placing ends; an
    // empty list wraps the same way.
    if (bolaIndice > int(BolasList.size()) - 1) {
        bolaIndice = 0;
        PlayerBolasPosicionadas = true;
    }
    AjustarIndice();
}

bool LadoUnJugador::AntesDeJuzgar() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    c->ComprobarGanador();
    return !c->partidoTerminado();
}

void LadoUnJugador::PasarTrasFalta() {
    if (LadoUnJugador* rival = Rival()) rival->DobleTurno = true;
    CtrlPartido->PasarTurno();
}

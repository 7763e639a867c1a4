/*
 * Runs the human's turn. While balls are still being placed, every frame with the human active
 * takes out the selected ball and gives it to the touch handler, and releasing it passes or keeps
 * the turn. After that a shot goes from PrepararTiro, which brings up the controls with no spin,
 * to GolpearBola, which strikes and hides them.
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

namespace {
BolaUnJugador* BolaDe(const tg::ObjectRef& o) {
    return o ? o->GetComponent<BolaUnJugador>() : nullptr;
}

using marcador::Mostrar;
}  // namespace

PlayerCtrlUnJugador::PlayerCtrlUnJugador() {
    Method("invokeEfectoBola", &PlayerCtrlUnJugador::invokeEfectoBola);
}

void PlayerCtrlUnJugador::Start() {
    ConstruirLista();
}

void PlayerCtrlUnJugador::Update(float) {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c || c->BolasPosicionadas || PlayerBolasPosicionadas || !c->HumanoActivo()) return;
    PosicionarBola();
}

void PlayerCtrlUnJugador::PosicionarBola() {
    if (!SacarBolaSeleccionada()) return;
    if (_HandlerTouch) _HandlerTouch->posicionarBola(*BolaSeleccionada);
}

void PlayerCtrlUnJugador::SoltarBola() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c) return;
    DejarBolaSeleccionada();
    // A release with FaltaAFavor set ends this side's placing and keeps the turn; the flag is
    // spent here, so it serves one release only.
    if (FaltaAFavor) {
        PlayerBolasPosicionadas = true;
        FaltaAFavor = false;
        c->playerActivo = &gameObject();
        c->ConservarTurno();
    } else if (!PlayerBolasPosicionadas) {
        c->PasarTurno();
        CambiarBola();
    }
}

void PlayerCtrlUnJugador::CambiarBola() {
    AvanzarBola();
    if (CtrlPartido && CtrlPartido->BolasPosicionadas) PrepararTiro();
}

void PlayerCtrlUnJugador::PrepararTiro() {
    if (!EmpezarTiro()) return;
    MarcarTiro();
    // Spin chosen for the last shot must not carry over into this one.
    efectoBolaY = efectoBolaX = 0.f;
    MostrarControlesDeTiro(SliderPot.get());
}

void PlayerCtrlUnJugador::GolpearBola(int potencia) {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c || !BolaSeleccionada) return;
    // Either axis off zero marks the shot as spun: Y = 0 with X = 0.2 counts.
    Golpear(float(potencia), efectoBolaY != 0.f || efectoBolaX != 0.f);
    OcultarControlesDeTiro(c->Hud3D);  // the single-player mode also hides its 3D-view pad
}

void PlayerCtrlUnJugador::invokeEfectoBola() {
    if (auto* bola = BolaDe(BolaSeleccionada)) bola->Efecto = false;
    efectoBolaY = efectoBolaX = 0.f;
}

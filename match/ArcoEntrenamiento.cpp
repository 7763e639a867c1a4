/*
 * Judges what enters a goal in a local match, on behalf of the active player's shot.
 * OnTriggerEnter first rules out entries that must not count, then splits on the tag: the football
 * changes the score here, a player ball goes to BolaEnArco. Results are written into the shared
 * controller and its players. Switching the goal object off ends its judging until something turns
 * it on again.
 */
#include "ArcoEntrenamiento.h"

#include "BolaEntrenamiento.h"
#include "Colocacion.h"
#include "ControladorPartidoEntrenamiento.h"
#include "PlayerCtrlEntrenamiento.h"
#include "frontend/IdiomaMensajes.h"
#include "physics/Body.h"
#include "physics/SphereCollider.h"
#include "runtime/World.h"
#include "ui/Text.h"

void ArcoEntrenamiento::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<ControladorPartidoEntrenamiento>();
}

// Compares the trigger's object with both goals and their descendants, so that the whole goal can
// be switched off and not just the trigger. With no match it falls back to the trigger's own
// object.
tg::GameObject& ArcoEntrenamiento::Arco() const {
    tg::GameObject& o = gameObject();
    if (CtrlPartido) {
        for (const tg::ObjectRef& arco : {CtrlPartido->Arco1, CtrlPartido->Arco2})
            if (arco && (&o == arco.get() || o.IsDescendantOf(*arco))) return *arco;
    }
    return o;
}

void ArcoEntrenamiento::OnTriggerEnter(tg::GameObject& other) {
    ControladorPartidoEntrenamiento* c = CtrlPartido.get();
    if (!c || !c->playerActivo || c->partidoTerminado()) return;
    // Before the first kick-off a ball dragged over a goal mouth is only a ball being placed.
    if (!c->juegoComenzado() || !Arco().activeInHierarchy()) return;
    PlayerCtrlEntrenamiento& activo = *c->playerActivo;
    if (other.tag() != "BolaFutbol") {
        if (other.tag() == "Bola") BolaEnArco(other);
        return;
    }
    if (ArcoPlayer != &activo) {
        // The score goes up before ComprobarGanador, so the winner check sees this goal.
        ++activo.GolesActuales;
        if (c->GolPlayerText) c->GolPlayerText->SetText("Goal of " + activo.NombrePlayer);
        c->MostrarGol();
        c->Sonar(c->GolClip, 1.f);
        c->ComprobarGanador();
        Log("Gol A FAVOR");
    } else {
        activo.GolEnContra = true;
        if (c->GolPlayerText) c->GolPlayerText->SetText("goal against of " + activo.NombrePlayer);
        c->MostrarGol();
        c->Sonar(c->GolClip, 0.7f);
        for (PlayerCtrlEntrenamiento* p : {c->player1.get(), c->player2.get()})
            if (p && p != &activo) {
                // The rival's two counters rise together, so the gap between them stays the same:
                // 2 and 1 become 3 and 2.
                ++p->GolesActuales;
                ++p->golesAnteriores;
            }
        c->ComprobarGanador();
        Log("Gol en Contra");
    }
    Arco().SetActive(false);
}

void ArcoEntrenamiento::BolaEnArco(tg::GameObject& ball) {
    // Both dereferences rely on OnTriggerEnter having checked the controller and its active
    // player.
    ControladorPartidoEntrenamiento& c = *CtrlPartido;
    PlayerCtrlEntrenamiento& activo = *c.playerActivo;
    activo.GolInvalido = true;
    c.MostrarFalta(Mensaje(world(), "Falta de ", "Falta de ", "Foul of ") + activo.NombrePlayer);
    c.DetenerMesa();
    auto* bola = ball.GetComponent<BolaEntrenamiento>();
    PlayerCtrlEntrenamiento* dueno = bola ? bola->playerCtrl.get() : nullptr;
    // This branch returns with the goal still on; only a rival's ball reaches the switch-off at
    // the end.
    if (!bola || !dueno || dueno == &activo) {
        Destroy(ball);
        Log("Falta Propia");
        return;
    }
    Log("Falta Al rival");
    bola->Posicionada = false;
    if (auto* col = ball.GetComponent<tg::SphereCollider>()) col->SetTrigger(true);
    // It waits where the balls not yet placed wait, until it is put down again.
    colocacion::Esperar(ball, c.PuntoDeEspera(*dueno));
    bola->PosicionValida = true;
    c.BolasPosicionadas = false;
    dueno->PlayerBolasPosicionadas = false;
    dueno->FaltaAFavor = true;
    dueno->BolasList.clear();
    dueno->BolasList.emplace_back(&ball);
    dueno->bolaIndice = 0;
    dueno->BolaSeleccionada = &ball;
    ball.SetActive(true);
    Arco().SetActive(false);
}

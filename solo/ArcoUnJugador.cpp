#include "ArcoUnJugador.h"

#include "BolaUnJugador.h"
#include "CtrlPartidoUnJugador.h"
#include "LadoUnJugador.h"
#include "match/Colocacion.h"
#include "physics/Body.h"
#include "physics/SphereCollider.h"
#include "runtime/World.h"
#include "ui/Text.h"

void ArcoUnJugador::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
}

tg::GameObject& ArcoUnJugador::Arco() const {
    tg::GameObject& o = gameObject();
    if (CtrlPartido)
        for (const tg::ObjectRef& arco : {CtrlPartido->Arco1, CtrlPartido->Arco2})
            if (arco && (&o == arco.get() || o.IsDescendantOf(*arco))) return *arco;
    return o;
}

void ArcoUnJugador::OnTriggerEnter(tg::GameObject& other) {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    // Before the first kick-off a ball dragged over a goal mouth is only a ball being placed.
    if (!c || c->partidoTerminado() || !c->juegoComenzado() || !Arco().activeInHierarchy()) return;
    LadoUnJugador* activo = c->Activo();
    if (!activo) return;
    if (other.tag() != "BolaFutbol") {
        if (other.GetComponent<BolaUnJugador>()) BolaEnArco(other);
        return;
    }
    if (ArcoPlayer.get() != &activo->gameObject()) {
        ++activo->GolesActuales;
        if (NombreGolText) NombreGolText->SetText("Goal of " + activo->NombrePlayer);
        c->Sonar(c->GolClip, 1.f);
        c->MostrarGol();
        c->ComprobarGanador();
        Log("Gol A FAVOR");
    } else {
        activo->GolEnContra = true;
        if (c->GolPlayerText) c->GolPlayerText->SetText("Goal against of " + activo->NombrePlayer);
        if (LadoUnJugador* rival = activo->Rival()) {
            ++rival->GolesActuales;
            ++rival->golesAnteriores;
        }
        c->MostrarGol();
        c->Sonar(c->GolClip, 0.7f);
        c->ComprobarGanador();
        Log("Gol en Contra");
    }
    Arco().SetActive(false);
}

void ArcoUnJugador::BolaEnArco(tg::GameObject& ball) {
    CtrlPartidoUnJugador& c = *CtrlPartido;
    LadoUnJugador& activo = *c.Activo();
    // Every ball stops; the football rolls on.
    if (BolasEnMesaTransform)
        for (tg::GameObject* b : BolasEnMesaTransform->children())
            if (auto* body = b->GetComponent<tg::Body>()) body->Halt();
    activo.GolInvalido = true;
    auto* bola = ball.GetComponent<BolaUnJugador>();
    LadoUnJugador* dueno = bola->Dueno();
    if (!dueno || dueno == &activo) {
        Destroy(ball);
        Log("Falta Propia");
    } else {
        bola->Posicionada = false;
        if (auto* col = ball.GetComponent<tg::SphereCollider>()) {
            col->SetTrigger(true);
            col->SetRaycastTarget(false);  // the finger's ray places it again
        }
        // It waits where the balls not yet placed wait, until it is put down again.
        colocacion::Esperar(ball, c.PuntoDeEspera(*dueno));
        bola->PosicionValida = true;
        c.BolasPosicionadas = false;
        dueno->PlayerBolasPosicionadas = false;
        dueno->FaltaAFavor = true;
        dueno->BolasList.clear();
        dueno->BolasList.emplace_back(&ball);
        dueno->BolaSeleccionada = &ball;
        // The human picks from a one-ball list; the computer keeps its index, which names its layout spot.
        if (!dueno->EsBot()) dueno->bolaIndice = 0;
        ball.SetActive(false);
        Arco().SetActive(false);
        Log(dueno->EsBot() ? "Falta A Bot" : "Falta A Player1");
    }
    c.Sonar(c.PitidoFalta);
}

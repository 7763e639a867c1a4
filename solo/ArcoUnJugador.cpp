/*
 * Turns a player ball's arrival in a goal into a foul against the side to move. Awake looks up the
 * match controller, and that controller resolves both the goal's defender and the active side. The
 * ball's owner then decides between removing the ball and handing it back, and the foul whistle
 * ends either path.
 */
#include "ArcoUnJugador.h"

#include "BolaUnJugador.h"
#include "CtrlPartidoUnJugador.h"
#include "LadoUnJugador.h"
#include "physics/Body.h"
#include "runtime/World.h"
#include "ui/Text.h"

void ArcoUnJugador::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
}

ControladorPartidoBase* ArcoUnJugador::Controlador() const {
    return CtrlPartido.get();
}

LadoPartido* ArcoUnJugador::Defensor() const {
    return CtrlPartido ? CtrlPartido->LadoDe(ArcoPlayer.get()) : nullptr;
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
    auto* dueno = static_cast<LadoUnJugador*>(bola->Dueno());
    // A ball whose owner cannot be resolved is destroyed like the mover's own, so dueno is
    // non-null in the other branch.
    if (!dueno || dueno == &activo) {
        Destroy(ball);
        Log("Falta Propia");
    } else {
        DevolverAlDueno(ball, *bola, *dueno);
        // The human picks from a one-ball list; the computer keeps its index, which names its layout spot.
        if (!dueno->EsBot()) dueno->bolaIndice = 0;
        ball.SetActive(false);
        Arco().SetActive(false);
        Log(dueno->EsBot() ? "Falta A Bot" : "Falta A Player1");
    }
    c.Sonar(c.PitidoFalta);
}

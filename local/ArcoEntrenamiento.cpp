/*
 * Decides what happens to a player ball that enters a goal in the local mode: the shot counts as
 * the active player's foul, the table stops, and the ball is destroyed or handed back depending on
 * who owns it.
 */
#include "ArcoEntrenamiento.h"

#include "BolaEntrenamiento.h"
#include "ControladorPartidoEntrenamiento.h"
#include "PlayerCtrlEntrenamiento.h"
#include "runtime/World.h"
#include "settings/IdiomaMensajes.h"
#include "ui/Text.h"

void ArcoEntrenamiento::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido"))
        CtrlPartido = c->GetComponent<ControladorPartidoEntrenamiento>();
}

ControladorPartidoBase* ArcoEntrenamiento::Controlador() const {
    return CtrlPartido.get();
}
LadoPartido* ArcoEntrenamiento::Defensor() const {
    return ArcoPlayer.get();
}
tg::Text* ArcoEntrenamiento::TextoGol() const {
    return CtrlPartido ? CtrlPartido->GolPlayerText.get() : nullptr;
}

void ArcoEntrenamiento::BolaEnArco(tg::GameObject& ball) {
    ControladorPartidoEntrenamiento& c = *CtrlPartido;
    PlayerCtrlEntrenamiento& activo = *c.playerActivo;
    activo.GolInvalido = true;
    c.MostrarFalta(Mensaje(world(), "Falta de ", "Falta de ", "Foul of ") + activo.NombrePlayer);
    c.DetenerMesa();
    auto* bola = ball.GetComponent<BolaEntrenamiento>();
    PlayerCtrlEntrenamiento* dueno = bola ? bola->playerCtrl.get() : nullptr;
    // A ball with no ball component or no owner goes the same way as the shooter's own, since
    // there is nobody to return it to.
    if (!bola || !dueno || dueno == &activo) {
        Destroy(ball);
        Log("Falta Propia");
        return;
    }
    Log("Falta Al rival");
    DevolverAlDueno(ball, *bola, *dueno);
    // The owner's ball index restarts at 0 along with the returned ball.
    dueno->bolaIndice = 0;
    ball.SetActive(true);
    Arco().SetActive(false);
}

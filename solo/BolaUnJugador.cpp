/*
 * Ties a ball to its side through the match controller: the ball stores only the side's scene
 * object, and the controller turns that into the side itself.
 */
#include "BolaUnJugador.h"

#include "CtrlPartidoUnJugador.h"
#include "EfectoBola.h"
#include "LadoUnJugador.h"
#include "PlayerBot.h"
#include "PlayerCtrlUnJugador.h"
#include "physics/Body.h"
#include "runtime/World.h"
#include "settings/IdiomaMensajes.h"

void BolaUnJugador::Awake() {
    // Looked up before the base class wakes, so Dueno and Controlador can already answer during
    // its Awake.
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
    BolaPartido::Awake();
}

LadoPartido* BolaUnJugador::Dueno() const {
    return CtrlPartido ? CtrlPartido->LadoDe(playerCtrl.get()) : nullptr;
}

void BolaUnJugador::AsignarDueno(LadoPartido& lado) {
    playerCtrl = &lado.gameObject();
}

ControladorPartidoBase* BolaUnJugador::Controlador() const {
    return CtrlPartido.get();
}

bool BolaUnJugador::LlevaBotonColocar() const {
    const CtrlPartidoUnJugador* c = CtrlPartido.get();
    // The button needs both a ball of the human's and the human's turn; a missing controller or
    // side counts as no.
    return c && c->player1 && playerCtrl.get() == &c->player1->gameObject() && c->HumanoActivo();
}

tg::Vec3 BolaUnJugador::Giro(float efecto) const {
    return efecto::Giro(rb->angularVelocity(), gameObject().up(), efecto);
}

std::string BolaUnJugador::TextoBolaContraria(const LadoPartido& activo) const {
    // Spanish and Portuguese share the same wording here, so only English differs.
    return Mensaje(world(), "Falta de ", "Falta de ", "Foul of ") + activo.NombrePlayer;
}

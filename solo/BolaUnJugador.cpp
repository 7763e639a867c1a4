#include "BolaUnJugador.h"

#include "CtrlPartidoUnJugador.h"
#include "LadoUnJugador.h"
#include "PlayerCtrlUnJugador.h"
#include "physics/Body.h"
#include "runtime/World.h"
#include "settings/IdiomaMensajes.h"

void BolaUnJugador::Awake() {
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
    return c && c->player1 && playerCtrl.get() == &c->player1->gameObject() && c->HumanoActivo();
}

void BolaUnJugador::FixedUpdate() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!Efecto || !rb || !c || !c->playerActivo) return;
    // Only the human plays spin; the computer's side has none.
    auto* humano = c->playerActivo->GetComponent<PlayerCtrlUnJugador>();
    const float efecto = humano ? humano->efectoBolaY : 0.f;
    // Unlike the local ball, the current spin is doubled before the spin term is added.
    rb->SetAngularVelocity(rb->angularVelocity() * 2.f + gameObject().up() * efecto * 1000.f);
}

std::string BolaUnJugador::TextoBolaContraria(const LadoPartido& activo) const {
    return Mensaje(world(), "Falta de ", "Falta de ", "Foul of ") + activo.NombrePlayer;
}

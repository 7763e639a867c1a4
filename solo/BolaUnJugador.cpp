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
    // The active side's spin: the human's joystick, or the hard computer's chosen spin (the other levels
    // never play spin).
    float valor = 0.f;
    if (auto* humano = c->playerActivo->GetComponent<PlayerCtrlUnJugador>())
        valor = humano->efectoBolaY;
    else if (auto* bot = c->playerActivo->GetComponent<PlayerBot>())
        valor = bot->EfectoDelTiro();
    // Unlike the local ball, the current spin is doubled before the spin term is added.
    rb->SetAngularVelocity(efecto::Giro(rb->angularVelocity(), gameObject().up(), valor));
}

std::string BolaUnJugador::TextoBolaContraria(const LadoPartido& activo) const {
    return Mensaje(world(), "Falta de ", "Falta de ", "Foul of ") + activo.NombrePlayer;
}

#include "BolaEntrenamiento.h"

#include "ControladorPartidoEntrenamiento.h"
#include "PlayerCtrlEntrenamiento.h"
#include "physics/Body.h"
#include "runtime/World.h"
#include "settings/IdiomaMensajes.h"

void BolaEntrenamiento::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido"))
        CtrlPartido = c->GetComponent<ControladorPartidoEntrenamiento>();
    BolaPartido::Awake();
}

LadoPartido* BolaEntrenamiento::Dueno() const {
    return playerCtrl.get();
}

void BolaEntrenamiento::AsignarDueno(LadoPartido& lado) {
    playerCtrl = dynamic_cast<PlayerCtrlEntrenamiento*>(&lado);
}

ControladorPartidoBase* BolaEntrenamiento::Controlador() const {
    return CtrlPartido.get();
}

void BolaEntrenamiento::FixedUpdate() {
    if (!Efecto || !rb || !CtrlPartido || !CtrlPartido->playerActivo) return;
    rb->SetAngularVelocity(gameObject().up() * CtrlPartido->playerActivo->efectoBolaY * 1000.f);
}

std::string BolaEntrenamiento::TextoBolaContraria(const LadoPartido& activo) const {
    return activo.NombrePlayer + Mensaje(world(), " toca bola contraria primero",
                                         " toca a bola do adversário primeiro",
                                         " touches opponent's ball first");
}

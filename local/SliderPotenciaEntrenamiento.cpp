/*
 * Finds the match controller once on waking, then turns each slider strike into GolpearBola on its
 * active player, or into nothing without one.
 */
#include "SliderPotenciaEntrenamiento.h"

#include "ControladorPartidoEntrenamiento.h"
#include "PlayerCtrlEntrenamiento.h"
#include "runtime/World.h"

void SliderPotenciaEntrenamiento::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido"))
        PartidoCtrl = c->GetComponent<ControladorPartidoEntrenamiento>();
}

void SliderPotenciaEntrenamiento::Golpear(int potencia) {
    if (PartidoCtrl && PartidoCtrl->playerActivo) PartidoCtrl->playerActivo->GolpearBola(potencia);
}

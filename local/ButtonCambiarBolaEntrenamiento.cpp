/*
 * Passes the button press to whichever player is active at that moment, read from the match
 * controller on each press. With no controller or no active player, the press does nothing.
 */
#include "ButtonCambiarBolaEntrenamiento.h"

#include "ControladorPartidoEntrenamiento.h"
#include "PlayerCtrlEntrenamiento.h"
#include "runtime/World.h"

ButtonCambiarBolaEntrenamiento::ButtonCambiarBolaEntrenamiento() {
    Method("CambiarBola", &ButtonCambiarBolaEntrenamiento::CambiarBola);
}

void ButtonCambiarBolaEntrenamiento::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido"))
        PartidoCtrl = c->GetComponent<ControladorPartidoEntrenamiento>();
}

void ButtonCambiarBolaEntrenamiento::CambiarBola() {
    if (PartidoCtrl && PartidoCtrl->playerActivo) PartidoCtrl->playerActivo->CambiarBola();
}

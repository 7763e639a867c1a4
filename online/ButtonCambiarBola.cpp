/*
 * Forwards a press only when Activo() holds, which also guarantees that playerActivo is not null
 * when it is used.
 */
#include "ButtonCambiarBola.h"

#include "ControladorPartido.h"
#include "PlayerCtrl.h"
#include "runtime/World.h"

ButtonCambiarBola::ButtonCambiarBola() {
    Method("CambiarBola", &ButtonCambiarBola::CambiarBola);
}

void ButtonCambiarBola::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) PartidoCtrl = c->GetComponent<ControladorPartido>();
}

void ButtonCambiarBola::CambiarBola() {
    if (PartidoCtrl && PartidoCtrl->Activo()) PartidoCtrl->playerActivo->CambiarBola();
}

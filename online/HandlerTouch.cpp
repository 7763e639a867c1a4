/*
 * Takes touches only while a match controller is set and answers Activo.
 */
#include "HandlerTouch.h"

#include "ControladorPartido.h"

ControladorPartidoBase* HandlerTouch::Controlador() const {
    return ctrlPartido.get();
}

bool HandlerTouch::AceptaToque() const {
    return ctrlPartido && ctrlPartido->Activo();
}

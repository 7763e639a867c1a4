#include "HandlerTouchEntrenamiento.h"

#include "ControladorPartidoEntrenamiento.h"
#include "runtime/World.h"

void HandlerTouchEntrenamiento::Awake() {
    // A controller that is already set is kept; the search runs only when empty, and before the
    // base Awake, so Controlador() can already answer there.
    if (!ctrlPartido)
        if (tg::GameObject* c = Find("ControladorPartido"))
            ctrlPartido = c->GetComponent<ControladorPartidoEntrenamiento>();
    HandlerTouchPartido::Awake();
}

ControladorPartidoBase* HandlerTouchEntrenamiento::Controlador() const {
    return ctrlPartido.get();
}

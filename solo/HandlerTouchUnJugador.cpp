/*
 * Ties the shared drag handling to the single-player controller, whose HumanoActivo decides
 * whether a touch counts, and projects table points through the controller's Cam1 to place the
 * handle on screen.
 */
#include "HandlerTouchUnJugador.h"

#include "CtrlPartidoUnJugador.h"
#include "runtime/Camera.h"
#include "runtime/World.h"
#include "ui/RectTransform.h"

void HandlerTouchUnJugador::Awake() {
    if (!ctrlPartido)
        if (tg::GameObject* c = Find("ControladorPartido"))
            ctrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
    HandlerTouchPartido::Awake();
}

ControladorPartidoBase* HandlerTouchUnJugador::Controlador() const {
    return ctrlPartido.get();
}

bool HandlerTouchUnJugador::AceptaToque() const {
    return ctrlPartido && ctrlPartido->HumanoActivo();
}

void HandlerTouchUnJugador::MoverHandlerA(tg::Vec3 punto) {
    CtrlPartidoUnJugador* c = ctrlPartido.get();
    if (!c || !c->Cam1 || !Handler) return;
    auto* cam = c->Cam1->GetComponent<tg::Camera>();
    auto* rt = Handler->GetComponent<tg::RectTransform>();
    if (!cam || !rt) return;
    // A point that yields no screen position leaves the handle where it was.
    if (auto screen = cam->WorldToScreenPoint(punto, world().screenSize())) rt->SetScreenPosition(*screen);
}

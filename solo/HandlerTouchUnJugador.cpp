#include "HandlerTouchUnJugador.h"

#include "CtrlPartidoUnJugador.h"
#include "match/Apuntado.h"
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
    if (!c || !Handler) return;
    apuntado::HandlerSobre(world(), apuntado::CamaraEnVista(c->Cam1.get(), c->Cam2.get()), *Handler, punto);
}

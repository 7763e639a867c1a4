#include "HandlerTouchUnJugador.h"

#include "BolaUnJugador.h"
#include "CtrlPartidoUnJugador.h"
#include "match/Apuntado.h"
#include "runtime/Camera.h"
#include "runtime/World.h"
#include "ui/DragArea.h"
#include "ui/RectTransform.h"
#include "ui/UISystem.h"

void HandlerTouchUnJugador::Awake() {
    if (!ctrlPartido)
        if (tg::GameObject* c = Find("ControladorPartido"))
            ctrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
    if (auto* area = gameObject().GetComponent<tg::DragArea>()) {
        tg::Ref<HandlerTouchUnJugador> self(this);
        area->onDrag.push_back([self](const tg::PointerEvent& e) {
            if (self) self->OnDrag(e.screen);
        });
        area->onPointerDown.push_back([self](const tg::PointerEvent& e) {
            if (self) self->OnDrag(e.screen);
        });
    }
}

void HandlerTouchUnJugador::OnDrag(tg::Vec2 screenPoint) {
    CtrlPartidoUnJugador* c = ctrlPartido.get();
    if (!c || !c->HumanoActivo()) return;
    if (Handler)
        if (auto* rt = Handler->GetComponent<tg::RectTransform>()) rt->SetScreenPosition(screenPoint);
    if (c->BolasPosicionadas && c->Cam1 && c->Cam1->activeInHierarchy() && !c->InputGirarPaloIzq &&
        !c->InputGirarPaloDrch) {
        c->QuitarCartelSaque();
        apuntarPalo();
    }
}

void HandlerTouchUnJugador::MoverHandlerA(tg::Vec3 punto) {
    CtrlPartidoUnJugador* c = ctrlPartido.get();
    if (!c || !c->Cam1 || !Handler) return;
    auto* cam = c->Cam1->GetComponent<tg::Camera>();
    auto* rt = Handler->GetComponent<tg::RectTransform>();
    if (!cam || !rt) return;
    if (auto screen = cam->WorldToScreenPoint(punto, world().screenSize())) rt->SetScreenPosition(*screen);
}

bool HandlerTouchUnJugador::PuntoBajoHandler(tg::Vec3& hit) const {
    CtrlPartidoUnJugador* c = ctrlPartido.get();
    return c && apuntado::PuntoBajoHandler(world(), c->Cam1.get(), Handler.get(), hit);
}

void HandlerTouchUnJugador::apuntarPalo() {
    if (!PaloTransform) return;
    tg::Vec3 hit;
    const bool tocado = PuntoBajoHandler(hit);
    apuntado::ApuntarPalo(*PaloTransform, tocado ? &hit : nullptr);
}

void HandlerTouchUnJugador::posicionarBola(tg::GameObject& bolaTransform) {
    tg::Vec3 hit;
    if (!PuntoBajoHandler(hit)) return;
    if (auto* bola = bolaTransform.GetComponent<BolaUnJugador>(); bola && bola->Posicionada) return;
    apuntado::PonerEnMesa(bolaTransform, hit);
}

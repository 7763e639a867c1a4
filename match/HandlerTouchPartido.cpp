#include "HandlerTouchPartido.h"

#include "Apuntado.h"
#include "BolaPartido.h"
#include "ControladorPartidoBase.h"
#include "runtime/World.h"
#include "ui/DragArea.h"
#include "ui/RectTransform.h"

void HandlerTouchPartido::Awake() {
    if (auto* area = gameObject().GetComponent<tg::DragArea>()) {
        tg::Ref<HandlerTouchPartido> self(this);
        area->onDrag.push_back([self](const tg::PointerEvent& e) {
            if (self) self->OnDrag(e.screen);
        });
        area->onPointerDown.push_back([self](const tg::PointerEvent& e) {
            if (self) self->OnDrag(e.screen);
        });
    }
}

void HandlerTouchPartido::OnDrag(tg::Vec2 screenPoint) {
    ControladorPartidoBase* c = Controlador();
    if (!c || !AceptaToque()) return;
    if (Handler)
        if (auto* rt = Handler->GetComponent<tg::RectTransform>()) rt->SetScreenPosition(screenPoint);
    camaraVista_ = apuntado::CamaraEnVista(c->Cam1.get(), c->Cam2.get());
    hayPunto_ = PuntoBajoHandler(puntoHandler_);
    if (c->BolasPosicionadas && camaraVista_ && camaraVista_->activeInHierarchy() && !c->InputGirarPaloIzq &&
        !c->InputGirarPaloDrch) {
        c->QuitarCartelSaque();
        apuntarPalo();
    }
}

bool HandlerTouchPartido::PuntoBajoHandler(tg::Vec3& hit) const {
    const ControladorPartidoBase* c = Controlador();
    return c && apuntado::PuntoBajoHandler(world(), apuntado::CamaraEnVista(c->Cam1.get(), c->Cam2.get()),
                                           Handler.get(), hit);
}

void HandlerTouchPartido::Update(float) {
    const ControladorPartidoBase* c = Controlador();
    if (!c || !Handler) return;
    const tg::GameObject* vista = apuntado::CamaraEnVista(c->Cam1.get(), c->Cam2.get());
    if (vista == camaraVista_) return;
    if (hayPunto_ && vista && camaraVista_) apuntado::HandlerSobre(world(), vista, *Handler, puntoHandler_);
    camaraVista_ = vista;
}

void HandlerTouchPartido::apuntarPalo() {
    if (!PaloTransform) return;
    tg::Vec3 hit;
    const bool tocado = PuntoBajoHandler(hit);
    apuntado::ApuntarPalo(*PaloTransform, tocado ? &hit : nullptr);
}

void HandlerTouchPartido::posicionarBola(tg::GameObject& bolaTransform) {
    tg::Vec3 hit;
    if (!PuntoBajoHandler(hit)) return;
    if (auto* bola = bolaTransform.GetComponent<BolaPartido>(); bola && bola->Posicionada) return;
    apuntado::PonerEnMesa(bolaTransform, hit);
}

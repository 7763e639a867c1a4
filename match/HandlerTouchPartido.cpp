/*
 * Turns pointer events into handle moves and cue aiming. Awake sends both press and drag to
 * OnDrag, which moves the handle before aiming, because the aim ray is cast through the handle's
 * position. posicionarBola uses the same ray for placement.
 */
#include "HandlerTouchPartido.h"

#include "Apuntado.h"
#include "BolaPartido.h"
#include "ControladorPartidoBase.h"
#include "runtime/World.h"
#include "ui/DragArea.h"
#include "ui/RectTransform.h"

void HandlerTouchPartido::Awake() {
    if (auto* area = gameObject().GetComponent<tg::DragArea>()) {
        // The callbacks hold a Ref and test it, so an event that outlives this component does
        // nothing.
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
    if (c->BolasPosicionadas && c->Cam1 && c->Cam1->activeInHierarchy() && !c->InputGirarPaloIzq &&
        !c->InputGirarPaloDrch) {
        c->QuitarCartelSaque();
        apuntarPalo();
    }
}

bool HandlerTouchPartido::PuntoBajoHandler(tg::Vec3& hit) const {
    const ControladorPartidoBase* c = Controlador();
    return c && apuntado::PuntoBajoHandler(world(), c->Cam1.get(), Handler.get(), hit);
}

void HandlerTouchPartido::apuntarPalo() {
    if (!PaloTransform) return;
    tg::Vec3 hit;
    const bool tocado = PuntoBajoHandler(hit);
    // A miss is passed on as null, so ApuntarPalo still runs when the ray meets no table.
    apuntado::ApuntarPalo(*PaloTransform, tocado ? &hit : nullptr);
}

void HandlerTouchPartido::posicionarBola(tg::GameObject& bolaTransform) {
    tg::Vec3 hit;
    // Off the table the ball stays where it was.
    if (!PuntoBajoHandler(hit)) return;
    if (auto* bola = bolaTransform.GetComponent<BolaPartido>(); bola && bola->Posicionada) return;
    apuntado::PonerEnMesa(bolaTransform, hit);
}

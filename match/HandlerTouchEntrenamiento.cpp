/*
 * Turns presses and drags on the table's drag area into aiming. Each event first moves the
 * on-screen handle, and the handle's new place then decides which table point the ray from the
 * camera meets. The cue is aimed at that point, and a ball being placed is put on it, so the
 * handle has to move before either is asked for.
 */
#include "HandlerTouchEntrenamiento.h"

#include "BolaEntrenamiento.h"
#include "Apuntado.h"
#include "ControladorPartidoEntrenamiento.h"
#include "runtime/World.h"
#include "ui/DragArea.h"
#include "ui/RectTransform.h"
#include "ui/UISystem.h"

void HandlerTouchEntrenamiento::Awake() {
    if (!ctrlPartido)
        if (tg::GameObject* c = Find("ControladorPartido")) ctrlPartido = c->GetComponent<ControladorPartidoEntrenamiento>();
    if (auto* area = gameObject().GetComponent<tg::DragArea>()) {
        // The callbacks hold a checked reference instead of `this`, so an event arriving after the
        // handler is gone does nothing.
        tg::Ref<HandlerTouchEntrenamiento> self(this);
        area->onDrag.push_back([self](const tg::PointerEvent& e) {
            if (self) self->OnDrag(e.screen);
        });
        area->onPointerDown.push_back([self](const tg::PointerEvent& e) {
            if (self) self->OnDrag(e.screen);
        });
    }
}

void HandlerTouchEntrenamiento::OnDrag(tg::Vec2 screenPoint) {
    if (Handler)
        if (auto* rt = Handler->GetComponent<tg::RectTransform>()) rt->SetScreenPosition(screenPoint);
    ControladorPartidoEntrenamiento* c = ctrlPartido.get();
    if (!c) return;
    // The handle has already moved by now; these conditions hold back only the aiming.
    if (c->BolasPosicionadas && c->Cam1 && c->Cam1->activeInHierarchy() && !c->InputGirarPaloIzq &&
        !c->InputGirarPaloDrch) {
        c->QuitarCartelSaque();
        apuntarPalo();
    }
}

bool HandlerTouchEntrenamiento::PuntoBajoHandler(tg::Vec3& hit) const {
    ControladorPartidoEntrenamiento* c = ctrlPartido.get();
    return c && apuntado::PuntoBajoHandler(world(), c->Cam1.get(), Handler.get(), hit);
}

void HandlerTouchEntrenamiento::apuntarPalo() {
    if (!PaloTransform) return;
    tg::Vec3 hit;
    const bool tocado = PuntoBajoHandler(hit);
    apuntado::ApuntarPalo(*PaloTransform, tocado ? &hit : nullptr);
}

void HandlerTouchEntrenamiento::posicionarBola(tg::GameObject& bolaTransform) {
    tg::Vec3 hit;
    if (!PuntoBajoHandler(hit)) return;
    // Only a ball marked as placed stays put; an object without a BolaEntrenamiento still follows
    // the ray.
    if (auto* bola = bolaTransform.GetComponent<BolaEntrenamiento>(); bola && bola->Posicionada) return;
    apuntado::PonerEnMesa(bolaTransform, hit);
}

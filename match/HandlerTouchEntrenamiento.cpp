#include "HandlerTouchEntrenamiento.h"

#include "BolaEntrenamiento.h"
#include "ControladorPartidoEntrenamiento.h"
#include "physics/PhysicsWorld.h"
#include "runtime/Camera.h"
#include "runtime/World.h"
#include "ui/DragArea.h"
#include "ui/RectTransform.h"
#include "ui/UISystem.h"

void HandlerTouchEntrenamiento::Awake() {
    if (!ctrlPartido)
        if (tg::GameObject* c = Find("ControladorPartido")) ctrlPartido = c->GetComponent<ControladorPartidoEntrenamiento>();
    if (auto* area = gameObject().GetComponent<tg::DragArea>()) {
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
    if (c->BolasPosicionadas && c->Cam1 && c->Cam1->activeInHierarchy() && !c->InputGirarPaloIzq &&
        !c->InputGirarPaloDrch)
        apuntarPalo();
}

bool HandlerTouchEntrenamiento::PuntoBajoHandler(tg::Vec3& hit) const {
    ControladorPartidoEntrenamiento* c = ctrlPartido.get();
    if (!c || !c->Cam1 || !Handler) return false;
    auto* cam = c->Cam1->GetComponent<tg::Camera>();
    auto* rt = Handler->GetComponent<tg::RectTransform>();
    if (!cam || !rt) return false;
    auto r = world().GetSystem<tg::PhysicsWorld>().RaycastFromCamera(*cam, rt->ScreenCenter());
    if (!r) return false;
    hit = r->point;
    return true;
}

void HandlerTouchEntrenamiento::apuntarPalo() {
    if (!PaloTransform) return;
    tg::Vec3 hit;
    if (PuntoBajoHandler(hit)) PaloTransform->LookAt(hit);
    PaloTransform->SetEulerAngles({0.f, PaloTransform->eulerAngles().y, 90.f});
}

void HandlerTouchEntrenamiento::posicionarBola(tg::GameObject& bolaTransform) {
    tg::Vec3 hit;
    if (!PuntoBajoHandler(hit)) return;
    if (auto* bola = bolaTransform.GetComponent<BolaEntrenamiento>(); bola && bola->Posicionada) return;
    bolaTransform.SetPosition(hit);
    tg::Vec3 p = bolaTransform.position();
    p.y = 0.f;
    bolaTransform.SetPosition(p);
}

/*
 * Builds a small text sign once, switched off, and later turns it on or off. No pointer is kept
 * between the two steps: the sign is found again by name under the canvas each time.
 */
#include "CartelPensando.h"

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace cartel_pensando {

void Construir(tg::World& w, tg::GameObject& canvas) {
    tg::GameObject& o = w.CreateObject(kNombre, &canvas);
    o.AddComponent<tg::RectTransform>(tg::RectTransformDef::At({0.5f, 1.f}, {0.f, -100.f}, {300.f, 44.f}));
    o.AddComponent<tg::Image>(
        tg::ImageDef{.color = {0.05f, 0.1f, 0.16f, 0.8f}, .cornerRadius = 16.f, .raycastTarget = false});
    tg::GameObject& t = w.CreateObject(kTexto, &o);
    t.AddComponent<tg::RectTransform>(tg::RectTransformDef::Fill(6.f));
    t.AddComponent<tg::Text>(tg::TextDef{.text = "Pensando…", .fontSize = 24.f});
    o.SetActive(false);
}

void Mostrar(tg::World& w, bool visible) {
    tg::GameObject* canvas = w.Find("CanvasPartido");
    tg::GameObject* cartel = canvas ? canvas->FindDescendant(kNombre) : nullptr;
    // A missing canvas or sign makes the call do nothing, and asking for the state it already has
    // changes nothing.
    if (cartel && cartel->activeSelf() != visible) cartel->SetActive(visible);
}

}  // namespace cartel_pensando

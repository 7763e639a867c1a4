/*
 * Builds interface widgets in layers: Nodo makes an object with its rectangle, Panel and Etiqueta
 * add a picture or a text to such a node, and Boton combines them into a clickable whole. The
 * parts inside a button are sized from its height.
 */
#include "Widgets.h"

#include "runtime/Behaviour.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

namespace ui {

tg::GameObject& Canvas(tg::World& w, const std::string& name, int sortOrder) {
    tg::GameObject& c = w.CreateObject(name);
    c.AddComponent<tg::RectTransform>(tg::RectTransformDef::Fill());
    c.AddComponent<tg::Canvas>(tg::CanvasDef{.sortOrder = sortOrder});
    return c;
}

tg::GameObject& Nodo(tg::World& w, tg::GameObject& parent, const std::string& name,
                     const tg::RectTransformDef& rect) {
    tg::GameObject& o = w.CreateObject(name, &parent);
    o.AddComponent<tg::RectTransform>(rect);
    return o;
}

tg::Image& Panel(tg::World& w, tg::GameObject& parent, const std::string& name,
                 const tg::RectTransformDef& rect, tg::Color color, float radius,
                 const std::string& picture) {
    return Nodo(w, parent, name, rect)
        .AddComponent<tg::Image>(tg::ImageDef{.color = color, .picture = picture, .cornerRadius = radius});
}

tg::Text& Etiqueta(tg::World& w, tg::GameObject& parent, const std::string& name,
                   const tg::RectTransformDef& rect, const std::string& text, float size, tg::Color color,
                   bool bold) {
    // The text shrinks to fit its box but never grows past `size`. The std::min keeps the range
    // valid for small labels: size 8 gives 8 to 8, not 10 to 8.
    return Nodo(w, parent, name, rect)
        .AddComponent<tg::Text>(tg::TextDef{.text = text,
                                            .fontSize = size,
                                            .color = color,
                                            .bold = bold,
                                            .bestFit = true,
                                            .minSize = std::min(10.f, size),
                                            .maxSize = size});
}

tg::Button& Boton(tg::World& w, tg::GameObject& parent, const std::string& name,
                  const tg::RectTransformDef& rect, tg::Color color, const std::string& icon,
                  const std::string& label, tg::Behaviour* target, const std::string& method) {
    tg::GameObject& o = Nodo(w, parent, name, rect);
    // The rectangle needs a fixed size: with stretched anchors sizeDelta is not the height, and
    // the proportions below would fail.
    const float h = rect.sizeDelta.y;
    o.AddComponent<tg::Image>(tg::ImageDef{.color = color, .cornerRadius = h * 0.3f});
    tg::Button& b = o.AddComponent<tg::Button>();
    if (!icon.empty()) {
        const float s = h * 0.62f;
        const tg::Vec2 pos =
            label.empty() ? tg::Vec2{0.f, 0.f} : tg::Vec2{-rect.sizeDelta.x * 0.5f + h * 0.5f, 0.f};
        Panel(w, o, name + "Icono", tg::RectTransformDef::At({0.5f, 0.5f}, pos, {s, s}), kBlanco, 0.f, icon)
            .SetRaycastTarget(false);
    }
    if (!label.empty()) {
        // With an icon the label starts past it. For a 150 x 78 button, left is 70.2, so the text
        // box is 71.8 wide and shifted 35.1 right, ending 4 units before the edge.
        const float left = icon.empty() ? 8.f : h * 0.9f;
        tg::RectTransformDef r{{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {left * 0.5f, 0.f}, {-left - 8.f, -6.f}};
        Etiqueta(w, o, name + "Texto", r, label, h * 0.42f, kBlanco, true);
    }
    // Without both a target and a method the button gets no click call, and the caller attaches
    // its own.
    if (target && !method.empty()) b.AddClickCall(*target, method);
    return b;
}

}  // namespace ui

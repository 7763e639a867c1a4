#include "ui/Image.h"

#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "src/UiColor.h"
#include "src/WidgetDump.h"
#include "ui/Button.h"
#include "ui/UISystem.h"
#include "ui/UiPaintContext.h"
#include "ui/UiPainter.h"

namespace tg {

Image::Image(const ImageDef& def) : Widget(def.raycastTarget), def_(def) {}

Color Image::displayedColor() const {
    if (const Button* b = gameObject().GetComponent<Button>()) return ui::Multiply(def_.color, b->tint());
    return def_.color;
}

void Image::Paint(UiPainter& painter, const UiPaintContext& context, const UiFrame& frame) {
    UiRectDraw d;
    d.rect = context.screen.CanvasRectToScreen(frame.CanvasRect());
    d.color = displayedColor();
    d.picture = def_.picture;
    d.cornerRadius = def_.cornerRadius * context.screen.scale() * std::min(frame.scale.x, frame.scale.y);
    d.source = &gameObject();
    if (d.rect.empty() || d.color.a <= 0.f) return;
    // A button under the keyboard's focus or the mouse gets a ring, drawn as a larger shape behind it.
    const Button* b = gameObject().GetComponent<Button>();
    if (b && b->interactable()) {
        const bool focused = context.ui.focusedButton() == b;
        if (focused || context.ui.hovered() == b) {
            const float out = (focused ? 4.f : 2.f) * context.screen.scale();
            UiRectDraw ring = d;
            ring.rect = {d.rect.x - out, d.rect.y - out, d.rect.width + 2.f * out, d.rect.height + 2.f * out};
            ring.cornerRadius = d.cornerRadius > 0.f ? d.cornerRadius + out : 0.f;
            ring.color = focused ? Color{1.f, 0.84f, 0.2f, 1.f} : Color{1.f, 1.f, 1.f, 0.6f};
            ring.picture = {};
            painter.DrawRect(ring);
        }
    }
    painter.DrawRect(d);
}

void Image::DumpFields(nlohmann::json& w) const {
    ui::PutColor(w, "color", displayedColor());
    if (!def_.picture.empty()) w["picture"] = def_.picture;
    ui::PutIfAbsent(w, "interactable", false);
}

}  // namespace tg

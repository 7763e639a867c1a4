/*
 * Paints a picture or plain colour as one rectangle in screen pixels, reading the tint of a Button
 * on the same object afresh at each paint or dump, so no tinted colour is stored.
 */
#include "ui/Image.h"

#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "src/FocusRing.h"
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
    // The smaller axis scale is used, so a squashed frame doesn't get oversized corners: radius
    // 10, screen scale 2 and frame scale (1, 0.5) give 10 pixels.
    d.cornerRadius = def_.cornerRadius * context.screen.scale() * std::min(frame.scale.x, frame.scale.y);
    d.source = &gameObject();
    // Leaving here also skips the ring, so a button whose image is fully transparent shows neither
    // focus nor hover.
    if (d.rect.empty() || d.color.a <= 0.f) return;
    // A button under the keyboard's focus or the mouse gets a ring, drawn as a larger shape behind it.
    const Button* b = gameObject().GetComponent<Button>();
    if (b && b->interactable()) {
        const bool focused = context.ui.focusedButton() == b;
        // Focus wins when the button is also hovered.
        if (focused || context.ui.hovered() == b)
            ui::DrawRing(painter, d,
                         (focused ? ui::kFocusRingWidth : ui::kHoverRingWidth) * context.screen.scale(),
                         focused ? ui::kFocusRing : ui::kHoverRing);
    }
    painter.DrawRect(d);
}

void Image::DumpFields(nlohmann::json& w) const {
    // Reports the tinted colour, not the one in def_.
    ui::PutColor(w, "color", displayedColor());
    if (!def_.picture.empty()) w["picture"] = def_.picture;
    ui::PutIfAbsent(w, "interactable", false);
}

}  // namespace tg

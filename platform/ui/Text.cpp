/*
 * Picks the pixel size of a label and hands its text to the painter. Paint and both Resolved
 * queries go through PixelSizeFor when best fit is on, so the size reported follows the same rule
 * as the size drawn. That function measures with the interface system's shared shaper and keeps
 * its last answer in fit_, which is mutable because the queries are const. The setters change def_
 * without touching the cache; the cached entry carries its own inputs and is compared with the
 * current ones on the next call.
 */
#include "ui/Text.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "src/WidgetDump.h"
#include "text/Script.h"
#include "text/TextShaper.h"
#include "text/TextStyle.h"
#include "ui/UISystem.h"
#include "ui/UiPainter.h"

namespace tg {

namespace {
// Rounds to the nearest whole pixel and holds the result in 1..512: 24 units at 1.5 pixels per
// unit give 36, and zero or a negative size gives 1. Infinity and NaN are settled first because
// lround has no defined result for them.
int ToPixels(float referenceUnits, float pixelsPerUnit) {
    const float px = referenceUnits * pixelsPerUnit;
    if (!std::isfinite(px)) return 1;
    return std::clamp(int(std::lround(px)), 1, 512);
}

TextAlign LineAlign(UiHAlign h) {
    switch (h) {
        case UiHAlign::Left:
            return TextAlign::Start;
        case UiHAlign::Center:
            return TextAlign::Center;
        case UiHAlign::Right:
            return TextAlign::End;
    }
    return TextAlign::Center;
}
}  // namespace

Text::Text(const TextDef& def) : Widget(def.raycastTarget), def_(def) {}

void Text::SetBestFit(bool on, float minSize, float maxSize) {
    def_.bestFit = on;
    def_.minSize = minSize;
    def_.maxSize = maxSize;
}

// The absolute value gives a label mirrored by a negative scale the same size as an upright one.
float Text::PixelsPerUnit(const UiScreen& screen, const UiFrame& frame) {
    return screen.scale() * std::abs(frame.scale.y);
}

int Text::PixelSizeFor(const UiScreen& screen, const UiFrame& frame) const {
    const float k = PixelsPerUnit(screen, frame);
    if (!def_.bestFit) return ToPixels(def_.fontSize, k);
    // The two limits may come in either order: minSize 40 with maxSize 10 still searches 10 to 40.
    const int maxPx = ToPixels(std::max(def_.minSize, def_.maxSize), k);
    const int minPx = std::min(ToPixels(std::min(def_.minSize, def_.maxSize), k), maxPx);
    const UiRect box = screen.CanvasRectToScreen(frame.CanvasRect());
    const int boxW = int(std::floor(box.width)), boxH = int(std::floor(box.height));
    // A default Fit has pixelSize 0, which marks it as holding no answer yet. The box is compared
    // in whole pixels, so a change within the same pixel keeps the cached size.
    if (fit_.text == def_.text && fit_.boxWidth == boxW && fit_.boxHeight == boxH && fit_.minPx == minPx &&
        fit_.maxPx == maxPx && fit_.bold == def_.bold && fit_.wrap == def_.wrap && fit_.pixelSize > 0)
        return fit_.pixelSize;

    int size = maxPx;
    if (!def_.text.empty()) {
        TextShaper& shaper = ui().textShaper();
        TextStyle style;
        style.pixelSize = maxPx;
        style.weight = def_.bold ? FontWeight::Bold : FontWeight::Regular;
        style.align = LineAlign(def_.hAlign);
        if (def_.wrap) {
            size = shaper.FitSizeWrapped(def_.text, style, boxW, boxH, minPx);
        } else {
            size = shaper.FitSize(def_.text, style, boxW, minPx);
            // FitSize looks at the width only; lines must also fit the height.
            style.pixelSize = size;
            const int h = shaper.Measure(def_.text, style).height;
            if (h > boxH && size > minPx) {
                // Height is taken as roughly proportional to size: 40 px text measuring 100 high
                // in a box of 50 starts again at 20. The upper bound size - 1 guarantees progress
                // and cannot fall below minPx, since size > minPx was just checked.
                size = std::clamp(int(double(size) * double(std::max(boxH, 0)) / double(h)), minPx, size - 1);
                // Wrapping of the estimate is not exact, so step down a pixel at a time until the
                // measured height fits. At minPx the search stops even if the text is still too
                // tall.
                for (;;) {
                    style.pixelSize = size;
                    if (size <= minPx || shaper.Measure(def_.text, style).height <= boxH) break;
                    --size;
                }
            }
        }
    }
    fit_ = Fit{def_.text, boxW, boxH, minPx, maxPx, def_.bold, def_.wrap, size};
    return size;
}

int Text::ResolvedPixelSize() const {
    return PixelSizeFor(UiScreen::Of(world()), Frame());
}

float Text::ResolvedFontSize() const {
    const UiScreen screen = UiScreen::Of(world());
    const UiFrame frame = Frame();
    const float k = PixelsPerUnit(screen, frame);
    if (!def_.bestFit) return def_.fontSize;
    // A label scaled to zero height has k = 0, and dividing by it is avoided by reporting minSize.
    return k > 0.f ? float(PixelSizeFor(screen, frame)) / k : def_.minSize;
}

void Text::Paint(UiPainter& painter, const UiPaintContext& context, const UiFrame& frame) {
    if (def_.text.empty() || def_.color.a <= 0.f) return;
    UiTextDraw d;
    d.utf8 = def_.text;
    d.rect = context.screen.CanvasRectToScreen(frame.CanvasRect());
    d.style.pixelSize = PixelSizeFor(context.screen, frame);
    d.style.weight = def_.bold ? FontWeight::Bold : FontWeight::Regular;
    // 0 stands for no wrapping, so a box narrower than a pixel is raised to 1 to keep wrapping on.
    d.style.wrapWidth = def_.wrap ? std::max(1, int(std::floor(d.rect.width))) : 0;
    d.style.align = LineAlign(def_.hAlign);
    d.color = def_.color;
    d.hAlign = def_.hAlign;
    // Left is where a paragraph starts: the right edge for a right-to-left one (Arabic, Persian).
    if (d.hAlign == UiHAlign::Left && DetectScript(def_.text).direction == TextDirection::RightToLeft)
        d.hAlign = UiHAlign::Right;
    d.vAlign = def_.vAlign;
    d.source = &gameObject();
    if (def_.outline.a > 0.f) {
        // The edge: the text drawn in the outline colour, a little off to each side and below.
        UiTextDraw edge = d;
        edge.color = def_.outline;
        // The edge fades with the letters: outline alpha 0.8 on text at 0.5 is drawn at 0.4.
        edge.color.a *= def_.color.a;
        // The offset grows with the text, 2 px at size 36, and stays at 1 px for sizes of 18 and
        // below.
        const float o = std::max(1.f, float(d.style.pixelSize) / 18.f);
        for (const Vec2 off : {Vec2(-o, 0.f), Vec2(o, 0.f), Vec2(0.f, -o), Vec2(0.f, o), Vec2(o, o * 1.6f)}) {
            edge.rect = d.rect;
            edge.rect.x += off.x;
            edge.rect.y += off.y;
            painter.DrawText(edge);
        }
    }
    // Drawn after the edge copies so the letters lie on top of them.
    painter.DrawText(d);
}

void Text::DumpFields(nlohmann::json& w) const {
    w["text"] = def_.text;
    ui::PutColor(w, "color", def_.color);
    w["fontSize"] = ui::Round2(ResolvedFontSize());
    ui::PutIfAbsent(w, "interactable", false);
}

}  // namespace tg

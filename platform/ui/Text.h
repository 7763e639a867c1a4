// A label. Sizes are in reference units; the renderer draws at the window's scale. With best fit the
// font size is the largest in [minSize, maxSize] at which the text fits its rect (on one line per '\n',
// or wrapped to the rect's width when wrap is on), so translations of different lengths fit their box.
// Not a raycast target by default: a label on a button lets the press through to the button. A label
// aligned left sits at the start of its paragraph: on the right for a right-to-left text.
#pragma once

#include <string>

#include "runtime/Math.h"
#include "ui/UiAlign.h"
#include "ui/Widget.h"

namespace tg {

struct TextDef {
    std::string text;
    float fontSize = 24.f;  // reference units; ignored with best fit
    Color color{1.f, 1.f, 1.f, 1.f};
    UiHAlign hAlign = UiHAlign::Center;
    UiVAlign vAlign = UiVAlign::Middle;
    bool bold = false;
    bool wrap = false;
    bool bestFit = false;
    float minSize = 10.f;  // best fit range, reference units
    float maxSize = 40.f;
    bool raycastTarget = false;
    // A dark edge around the letters (alpha 0: none), so a label reads on any background.
    Color outline{0.f, 0.f, 0.f, 0.f};
};

class Text : public Widget {
  public:
    explicit Text(const TextDef& def = {});

    const char* kind() const override { return "text"; }

    const std::string& text() const { return def_.text; }
    void SetText(std::string text) { def_.text = std::move(text); }
    Color color() const { return def_.color; }
    void SetColor(Color color) { def_.color = color; }
    void SetOutline(Color outline) { def_.outline = outline; }
    float fontSize() const { return def_.fontSize; }
    void SetFontSize(float size) { def_.fontSize = size; }
    bool bold() const { return def_.bold; }
    void SetBold(bool bold) { def_.bold = bold; }
    bool wrap() const { return def_.wrap; }
    void SetWrap(bool wrap) { def_.wrap = wrap; }
    bool bestFit() const { return def_.bestFit; }
    void SetBestFit(bool on, float minSize, float maxSize);
    UiHAlign hAlign() const { return def_.hAlign; }
    UiVAlign vAlign() const { return def_.vAlign; }
    void SetAlignment(UiHAlign h, UiVAlign v) {
        def_.hAlign = h;
        def_.vAlign = v;
    }
    const TextDef& def() const { return def_; }

    // The font size drawn at the current window size: fontSize, or the best fit. Reference units.
    float ResolvedFontSize() const;
    // Same, in screen pixels.
    int ResolvedPixelSize() const;

  protected:
    void Paint(UiPainter& painter, const UiPaintContext& context, const UiFrame& frame) override;
    int kindRank() const override { return 3; }
    void DumpFields(nlohmann::json& widget) const override;

  private:
    struct Fit {
        std::string text;
        int boxWidth = -1, boxHeight = -1, minPx = 0, maxPx = 0;
        bool bold = false, wrap = false;
        int pixelSize = 0;
    };
    // Pixels per reference unit of this label: the window scale times the object's vertical scale.
    static float PixelsPerUnit(const UiScreen& screen, const UiFrame& frame);
    // The pixel size to draw at for this window and frame (best fit is cached).
    int PixelSizeFor(const UiScreen& screen, const UiFrame& frame) const;

    TextDef def_;
    mutable Fit fit_;  // last best fit, redone when any of its inputs changes
};

}  // namespace tg

// A filled rectangle: a colour, optionally a named picture (the renderer looks the name up and stretches
// the picture over the rect, multiplied by the colour). By default it is a raycast target, so a
// full-screen Image over other widgets blocks their input. A Button on the same object tints it.
#pragma once

#include <string>

#include "runtime/Math.h"
#include "ui/Widget.h"

namespace tg {

struct ImageDef {
    Color color{1.f, 1.f, 1.f, 1.f};
    std::string picture;       // empty: plain colour
    float cornerRadius = 0.f;  // reference units
    bool raycastTarget = true;
};

class Image : public Widget {
  public:
    explicit Image(const ImageDef& def = {});

    const char* kind() const override { return "image"; }

    Color color() const { return def_.color; }
    void SetColor(Color color) { def_.color = color; }
    const std::string& picture() const { return def_.picture; }
    void SetPicture(std::string picture) { def_.picture = std::move(picture); }
    float cornerRadius() const { return def_.cornerRadius; }
    void SetCornerRadius(float radius) { def_.cornerRadius = radius; }
    // The colour as drawn: the colour times the tint of a Button on the same object.
    Color displayedColor() const;

  protected:
    void Paint(UiPainter& painter, const UiPaintContext& context, const UiFrame& frame) override;
    void DumpFields(nlohmann::json& widget) const override;

  private:
    ImageDef def_;
};

}  // namespace tg

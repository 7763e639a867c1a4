// A slider: a value in [minValue, maxValue] shown as a track, a fill from the start edge to the value and
// a handle at the value. Pressing on the track jumps the value to that point; dragging the handle moves it
// from where it was grabbed. With wholeNumbers the value is rounded to an integer. The value runs along
// the rect's long side in `direction`; the handle's centre reaches the rect's edges at the extremes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Math.h"
#include "ui/Widget.h"

namespace tg {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct SliderDef {
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    // Handle size in reference units; a side <= 0 becomes 1.5 times the rect's thickness.
    Vec2 handleSize{0.f, 0.f};
    Color trackColor{0.15f, 0.15f, 0.15f, 0.8f};
    Color fillColor{1.f, 0.78f, 0.2f, 1.f};
    Color handleColor{1.f, 1.f, 1.f, 1.f};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.f};    // on the handle while dragged
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};  // on everything while not interactable
    std::string trackPicture;
    std::string fillPicture;
    std::string handlePicture;
    bool rounded = true;  // round ends on the track, fill and handle
};

class Slider : public Widget {
  public:
    explicit Slider(const SliderDef& def = {});

    const char* kind() const override { return "slider"; }

    float value() const { return value_; }
    float minValue() const { return def_.minValue; }
    float maxValue() const { return def_.maxValue; }
    bool wholeNumbers() const { return def_.wholeNumbers; }
    SliderDirection direction() const { return def_.direction; }
    // (value - min) / (max - min), 0 when the range is empty.
    float normalizedValue() const;
    // Clamps (and rounds with wholeNumbers); calls onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetNormalizedValue(float t) { SetValue(ValueAt(t)); }
    // A range given backwards is swapped; the value is clamped into it (with notification).
    void SetRange(float minValue, float maxValue);
    void SetWholeNumbers(bool whole);
    bool interactable() const { return def_.interactable; }
    void SetInteractable(bool interactable) { def_.interactable = interactable; }
    bool dragging() const { return dragPointer_ >= 0; }

    // The value `value` would be clamped and rounded to.
    float Constrain(float value) const;
    // Screen point of the handle's centre when the slider holds `value`.
    Vec2 ScreenPointOfValue(float value) const;
    UiRect HandleScreenRect() const;

    std::vector<std::function<void(float)>> onValueChanged;

  protected:
    bool HitTest(const UiFrame& frame, Vec2 canvasPoint) const override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool over) override;
    void OnPointerCancel(const PointerEvent& e) override;
    void Paint(UiPainter& painter, const UiPaintContext& context, const UiFrame& frame) override;
    int kindRank() const override { return 4; }
    void DumpFields(nlohmann::json& widget) const override;

  private:
    bool horizontal() const;
    bool reversed() const;
    float ValueAt(float t) const;
    // Fraction along the track (0 = min end) of a layout point, clamped to [0, 1].
    float FractionAt(const UiRect& layout, Vec2 layoutPoint) const;
    // Layout point on the track's centre line at fraction t.
    Vec2 PointAt(const UiRect& layout, float t) const;
    Vec2 HandleSize(const UiRect& layout) const;
    UiRect HandleLayoutRect(const UiRect& layout, float t) const;
    void Apply(float value, bool notify);

    SliderDef def_;
    float value_ = 0.f;
    int dragPointer_ = -1;
    float grabOffset_ = 0.f;  // fraction between the handle centre and the grab point
};

}  // namespace tg

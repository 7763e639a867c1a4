// The window as the interface sees it. Widgets are laid out on a 1280 x 720 reference canvas; on a real
// window the canvas is scaled by min(width / 1280, height / 720), so the reference canvas always fits,
// and the canvas is widened or heightened to the window's shape (its size in reference units is the
// window size divided by the scale). Widgets anchored to an edge therefore stick to that window edge.
//
// Spaces: screen = window pixels, origin top left, y down; canvas = reference units, origin bottom left,
// y up; reference pixels = the 1280 x 720 headless screen (origin top left, y down) stretched to the
// window on each axis, used by automation scripts written against the headless screen.
#pragma once

#include "runtime/Math.h"
#include "ui/UiRect.h"

namespace tg {

class World;

inline constexpr float kUiReferenceWidth = 1280.f;
inline constexpr float kUiReferenceHeight = 720.f;

class UiScreen {
  public:
    // A window of `sizePixels`; sizes below one pixel (a minimised window) count as one pixel.
    explicit UiScreen(Vec2 sizePixels = {kUiReferenceWidth, kUiReferenceHeight});
    static UiScreen Of(const World& world);

    Vec2 size() const { return size_; }
    // Screen pixels per reference unit.
    float scale() const { return scale_; }
    // The whole window in reference units.
    Vec2 canvasSize() const { return size_ / scale_; }
    UiRect canvasRect() const { return {0.f, 0.f, size_.x / scale_, size_.y / scale_}; }
    UiRect screenRect() const { return {0.f, 0.f, size_.x, size_.y}; }

    Vec2 ScreenToCanvas(Vec2 screen) const { return {screen.x / scale_, (size_.y - screen.y) / scale_}; }
    Vec2 CanvasToScreen(Vec2 canvas) const { return {canvas.x * scale_, size_.y - canvas.y * scale_}; }
    UiRect CanvasRectToScreen(const UiRect& canvas) const;
    UiRect ScreenRectToCanvas(const UiRect& screen) const;

    Vec2 ReferenceToScreen(Vec2 reference) const;
    Vec2 ScreenToReference(Vec2 screen) const;

  private:
    Vec2 size_;
    float scale_;
};

}  // namespace tg

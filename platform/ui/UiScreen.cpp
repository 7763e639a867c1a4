/*
 * Fixes the window's size and scale at construction, then converts points and rectangles between
 * window pixels, canvas units and reference pixels from those two values.
 */
#include "ui/UiScreen.h"

#include <algorithm>
#include <cmath>

#include "runtime/World.h"

namespace tg {

namespace {
float SafeSide(float v) {
    // NaN and infinity also count as 1, so the scale stays above zero and can be divided by.
    return std::isfinite(v) ? std::max(v, 1.f) : 1.f;
}
}  // namespace

UiScreen::UiScreen(Vec2 sizePixels) : size_(SafeSide(sizePixels.x), SafeSide(sizePixels.y)) {
    // A 1000 x 720 window gives min(0.78, 1) = 0.78, so the canvas is 1280 wide and about 922
    // high.
    scale_ = std::min(size_.x / kUiReferenceWidth, size_.y / kUiReferenceHeight);
}

UiScreen UiScreen::Of(const World& world) {
    return UiScreen(world.screenSize());
}

UiRect UiScreen::CanvasRectToScreen(const UiRect& canvas) const {
    return UiRect::FromMinMax(CanvasToScreen(canvas.min()), CanvasToScreen(canvas.max()));
}

UiRect UiScreen::ScreenRectToCanvas(const UiRect& screen) const {
    return UiRect::FromMinMax(ScreenToCanvas(screen.min()), ScreenToCanvas(screen.max()));
}

Vec2 UiScreen::ReferenceToScreen(Vec2 reference) const {
    return {reference.x * size_.x / kUiReferenceWidth, reference.y * size_.y / kUiReferenceHeight};
}

Vec2 UiScreen::ScreenToReference(Vec2 screen) const {
    return {screen.x * kUiReferenceWidth / size_.x, screen.y * kUiReferenceHeight / size_.y};
}

}  // namespace tg

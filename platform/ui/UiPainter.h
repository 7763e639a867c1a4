// What the interface asks the renderer to draw. UISystem::Paint walks the visible widgets back to front
// and calls a UiPainter once per shape; the renderer implements it (GL), tests record the calls.
//
// Every position and size here is final: screen pixels, origin at the top left, y down, with the canvas
// scale, anchoring and button tints already applied. Colours are straight (not premultiplied) alpha in
// [0, 1]. Calls come in painting order (later calls on top); a painter may batch them but must keep the
// order. Nothing is clipped unless a clip is pushed.
//
// The string views are valid only during the call: copy them to keep them.
#pragma once

#include <cmath>
#include <string_view>

#include "runtime/Math.h"
#include "text/TextStyle.h"
#include "ui/UiAlign.h"
#include "ui/UiRect.h"

namespace tg {

class GameObject;

// A filled rectangle, optionally showing a named picture.
struct UiRectDraw {
    UiRect rect;                         // screen pixels
    Color color;                         // fill colour, or the tint multiplied into the picture
    std::string_view picture;            // name of a picture the renderer knows; empty: plain colour
    float cornerRadius = 0.f;            // pixels; half the side of a square rect draws a circle
    const GameObject* source = nullptr;  // the widget's object (diagnostics, tests); may be null
};

// A label. The renderer shapes `utf8` with `style` (e.g. TextCache::Get(utf8, style)) and places the
// bitmap in `rect` with UiTextOrigin below.
struct UiTextDraw {
    std::string_view utf8;
    TextStyle style;                     // pixelSize and wrapWidth in screen pixels; align: lines inside
                                         // the bitmap
    Color color;                         // multiplied into the white glyphs
    UiRect rect;                         // the label's box, screen pixels; the text may overflow it
    UiHAlign hAlign = UiHAlign::Center;  // where the bitmap goes inside the box
    UiVAlign vAlign = UiVAlign::Middle;
    const GameObject* source = nullptr;
};

class UiPainter {
  public:
    virtual ~UiPainter() = default;

    // Around one UISystem::Paint call. `screenSize` in pixels.
    virtual void BeginPaint(Vec2 /*screenSize*/) {}
    virtual void EndPaint() {}

    virtual void DrawRect(const UiRectDraw& rect) = 0;
    virtual void DrawText(const UiTextDraw& text) = 0;

    // Limits the following draws to `screenRect` intersected with the clip already in force, until the
    // matching PopClip. Pushes and pops always pair up within one Paint.
    virtual void PushClip(const UiRect& screenRect) = 0;
    virtual void PopClip() = 0;
};

// Top-left pixel of a text bitmap of `width` x `height` pixels placed in the label's box by its
// alignment, rounded to whole pixels so glyphs stay sharp.
inline Vec2 UiTextOrigin(const UiTextDraw& text, int width, int height) {
    const UiRect& r = text.rect;
    float x = r.x, y = r.y;
    if (text.hAlign == UiHAlign::Center) x += (r.width - float(width)) * 0.5f;
    if (text.hAlign == UiHAlign::Right) x += r.width - float(width);
    if (text.vAlign == UiVAlign::Middle) y += (r.height - float(height)) * 0.5f;
    if (text.vAlign == UiVAlign::Bottom) y += r.height - float(height);
    return {std::round(x), std::round(y)};
}

}  // namespace tg

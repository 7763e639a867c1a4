// A painter that keeps the draw calls instead of drawing them (tests, automation checks of what would be
// on screen). Strings are copied, so the list outlives the Paint call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/TextStyle.h"
#include "ui/UiPainter.h"

namespace tg {

class RecordingUiPainter : public UiPainter {
  public:
    enum class Op : uint8_t { Rect, Text, PushClip, PopClip };

    struct Command {
        Op op = Op::Rect;
        UiRect rect;  // the shape's rect, the label's box or the clip, screen pixels
        Color color;
        std::string picture;       // Rect
        float cornerRadius = 0.f;  // Rect
        std::string text;          // Text
        TextStyle style;           // Text
        UiHAlign hAlign = UiHAlign::Center;
        UiVAlign vAlign = UiVAlign::Middle;
        std::string source;  // name of the widget's object; empty when unknown
    };

    void BeginPaint(Vec2 screenSize) override;
    void EndPaint() override { ++paints_; }
    void DrawRect(const UiRectDraw& rect) override;
    void DrawText(const UiTextDraw& text) override;
    void PushClip(const UiRect& screenRect) override;
    void PopClip() override;

    // The commands of the last Paint.
    const std::vector<Command>& commands() const { return commands_; }
    Vec2 screenSize() const { return screenSize_; }
    int paints() const { return paints_; }
    // Commands drawn for the object named `source`, in order.
    std::vector<const Command*> From(std::string_view source) const;
    // The first text command showing exactly `utf8`; nullptr when none.
    const Command* FindText(std::string_view utf8) const;
    // Clip depth never went below zero and was zero at the end.
    bool clipsBalanced() const { return clipsBalanced_ && clipDepth_ == 0; }

  private:
    std::vector<Command> commands_;
    Vec2 screenSize_{0.f};
    int paints_ = 0;
    int clipDepth_ = 0;
    bool clipsBalanced_ = true;
};

}  // namespace tg

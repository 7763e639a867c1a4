/*
 * Stores each painter call as a Command in call order, so that a finished paint can be searched by
 * source name or text. BeginPaint drops the previous list and the clip state, while the count of
 * paints carries on.
 */
#include "ui/RecordingUiPainter.h"

#include "runtime/GameObject.h"

namespace tg {

namespace {
std::string NameOf(const GameObject* o) {
    return o ? o->name() : std::string();
}
}  // namespace

void RecordingUiPainter::BeginPaint(Vec2 screenSize) {
    commands_.clear();
    screenSize_ = screenSize;
    clipDepth_ = 0;
    clipsBalanced_ = true;
}

void RecordingUiPainter::DrawRect(const UiRectDraw& r) {
    Command c;
    c.op = Op::Rect;
    c.rect = r.rect;
    c.color = r.color;
    c.picture = std::string(r.picture);
    c.cornerRadius = r.cornerRadius;
    c.source = NameOf(r.source);
    commands_.push_back(std::move(c));
}

void RecordingUiPainter::DrawText(const UiTextDraw& t) {
    Command c;
    c.op = Op::Text;
    c.rect = t.rect;
    c.color = t.color;
    c.text = std::string(t.utf8);
    c.style = t.style;
    c.hAlign = t.hAlign;
    c.vAlign = t.vAlign;
    c.source = NameOf(t.source);
    commands_.push_back(std::move(c));
}

void RecordingUiPainter::PushClip(const UiRect& screenRect) {
    Command c;
    c.op = Op::PushClip;
    c.rect = screenRect;
    commands_.push_back(std::move(c));
    ++clipDepth_;
}

void RecordingUiPainter::PopClip() {
    Command c;
    c.op = Op::PopClip;
    commands_.push_back(std::move(c));
    // Latched until the next BeginPaint: a pop followed by a push ends at depth 0 but still counts
    // as unbalanced.
    if (--clipDepth_ < 0) clipsBalanced_ = false;
}

// The pointers lead into commands_, so they are good only until the next recorded command or
// BeginPaint. An empty source matches the commands without an object, clips included.
std::vector<const RecordingUiPainter::Command*> RecordingUiPainter::From(std::string_view source) const {
    std::vector<const Command*> out;
    for (const Command& c : commands_)
        if (c.source == source) out.push_back(&c);
    return out;
}

const RecordingUiPainter::Command* RecordingUiPainter::FindText(std::string_view utf8) const {
    for (const Command& c : commands_)
        if (c.op == Op::Text && c.text == utf8) return &c;
    return nullptr;
}

}  // namespace tg

/*
 * Edits one line of text at its end. New text is cleaned and cut to the length limit, then goes
 * through Apply, which stores it and can notify listeners. composition_ holds the input method's
 * unfinished text apart from text_; Paint shows the two joined, with the caret after them.
 * focusTime_ is restarted by focus, typing and backspace, and times the caret blink.
 */
#include "ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "src/Utf8Edit.h"
#include "src/WidgetDump.h"
#include "text/TextShaper.h"
#include "ui/UISystem.h"
#include "ui/UiPainter.h"

namespace tg {

namespace {
void Fire(const std::vector<std::function<void(const std::string&)>>& list, const std::string& text) {
    const auto copy = list;
    for (const auto& fn : copy)
        if (fn) fn(text);
}

// Cleans first, so the limit counts code points of the text that is kept. A maxLength of 0 means
// no limit.
std::string Limit(std::string_view utf8, int maxLength) {
    std::string clean = ui::CleanSingleLine(utf8);
    if (maxLength > 0) clean = std::string(ui::FirstCodepoints(clean, size_t(maxLength)));
    return clean;
}
}  // namespace

InputField::InputField(const InputFieldDef& def) : Widget(true), def_(def) {
    def_.maxLength = std::max(0, def_.maxLength);
    text_ = Limit(def_.text, def_.maxLength);
}

bool InputField::focused() const {
    const UISystem* ui = world().FindSystem<UISystem>();
    return ui && ui->focusedField() == this;
}

void InputField::Apply(std::string text, bool notify) {
    // Setting the same text again is silent, even with notify.
    if (text == text_) return;
    text_ = std::move(text);
    if (notify) Fire(onValueChanged, text_);
}

void InputField::SetText(std::string_view utf8) {
    Apply(Limit(utf8, def_.maxLength), true);
}
void InputField::SetTextWithoutNotify(std::string_view utf8) {
    Apply(Limit(utf8, def_.maxLength), false);
}

void InputField::SetMaxLength(int codepoints) {
    // Negative values become 0, no limit. Lowering the limit cuts the current text at once:
    // "hello" with 3 becomes "hel" and listeners are told.
    def_.maxLength = std::max(0, codepoints);
    Apply(Limit(text_, def_.maxLength), true);
}

void InputField::OnPointerUp(const PointerEvent&, bool over) {
    if (over && def_.interactable && shown()) ui().Focus(*this);
}

void InputField::OnFocus() {
    composition_.clear();
    // Restarts the blink so that the caret shows at once.
    focusTime_ = world().time();
}

void InputField::InsertText(std::string_view utf8) {
    std::string add = ui::CleanSingleLine(utf8);
    composition_.clear();  // the input method committed its composition
    focusTime_ = world().time();
    if (def_.maxLength > 0) {
        const size_t have = ui::CountCodepoints(text_);
        // With a limit of 5 and "abcd" stored, "xy" has room for 1 and adds "x". The comparison
        // keeps the unsigned subtraction from wrapping.
        const size_t room = have < size_t(def_.maxLength) ? size_t(def_.maxLength) - have : 0;
        add = std::string(ui::FirstCodepoints(add, room));
    }
    if (!add.empty()) Apply(text_ + add, true);
}

void InputField::SetComposition(std::string_view utf8) {
    composition_ = ui::CleanSingleLine(utf8);
    focusTime_ = world().time();
}

bool InputField::OnKey(UiKey key) {
    switch (key) {
        case UiKey::Backspace: {
            if (!composition_.empty()) return true;  // the input method edits its own composition
            std::string t = text_;
            if (ui::PopCodepoint(t)) Apply(std::move(t), true);
            focusTime_ = world().time();
            return true;
        }
        case UiKey::Enter:
        case UiKey::Tab:
        case UiKey::Escape:
            ui().ClearFocus();
            return true;
    }
    return false;
}

void InputField::OnEndEdit() {
    // An unfinished composition is discarded; listeners get the committed text.
    composition_.clear();
    Fire(onEndEdit, text_);
}

float InputField::MeasureWidth(const UiPaintContext& context, const std::string& utf8, int pixelSize) {
    if (utf8.empty()) return 0.f;
    // Two slots, overwritten in turn, because Paint measures up to two strings: the displayed text
    // and, during composition, text_ alone. Unchanged text is then not measured again each frame.
    for (const Measured& m : measured_)
        if (m.pixelSize == pixelSize && m.text == utf8) return m.width;
    TextStyle style;
    style.pixelSize = pixelSize;
    style.weight = def_.bold ? FontWeight::Bold : FontWeight::Regular;
    const float w = float(context.ui.textShaper().Measure(utf8, style).width);
    measured_[nextMeasured_] = Measured{utf8, pixelSize, w};
    nextMeasured_ = (nextMeasured_ + 1) % 2;
    return w;
}

void InputField::Paint(UiPainter& painter, const UiPaintContext& context, const UiFrame& frame) {
    const UiRect box = context.screen.CanvasRectToScreen(frame.CanvasRect());
    // Pixels per reference unit; abs keeps sizes positive under a mirrored scale.
    const float unit = context.screen.scale() * std::min(std::abs(frame.scale.x), std::abs(frame.scale.y));
    const float pad = std::max(0.f, def_.padding * unit);
    const UiRect inner{box.x + pad, box.y, box.width - 2.f * pad, box.height};
    if (inner.empty()) return;
    const int px = std::clamp(int(std::lround(def_.fontSize * unit)), 1, 512);
    const bool hasFocus = focused();
    const float caretWidth = std::max(1.f, std::round(2.f * unit));

    UiTextDraw t;
    t.style.pixelSize = px;
    t.style.weight = def_.bold ? FontWeight::Bold : FontWeight::Regular;
    t.style.align = TextAlign::Start;
    t.hAlign = UiHAlign::Left;
    t.vAlign = UiVAlign::Middle;
    t.source = &gameObject();

    // Wider than the text area by one caret, since the caret after text that fills the area starts
    // at its right edge.
    painter.PushClip({inner.x, box.y, inner.width + caretWidth, box.height});
    const std::string display = text_ + composition_;
    float textX = inner.x, width = 0.f;
    if (display.empty()) {
        if (!def_.placeholder.empty()) {
            t.utf8 = def_.placeholder;
            t.color = def_.placeholderColor;
            t.rect = inner;
            painter.DrawText(t);
        }
    } else {
        // With inner.x 10, inner.width 100 and a width of 130, textX becomes -20 and the text ends
        // at 110, the right edge of inner. Without focus the start is shown instead.
        width = MeasureWidth(context, display, px);
        // While editing, the end (where the caret is) stays in view.
        if (hasFocus && width > inner.width) textX = inner.x + inner.width - width;
        t.utf8 = display;
        t.color = def_.textColor;
        t.rect = {textX, inner.y, std::max(inner.width, width), inner.height};
        painter.DrawText(t);
        if (!composition_.empty()) {
            // The underline starts where the committed text ends and spans just the composition.
            const float start = textX + MeasureWidth(context, text_, px);
            UiRectDraw u;
            u.rect = {start, std::round(inner.center().y + float(px) * 0.55f), textX + width - start,
                      caretWidth * 0.5f};
            u.color = def_.textColor;
            u.source = &gameObject();
            if (!u.rect.empty()) painter.DrawRect(u);
        }
    }
    // Visible for the first half of each second since focusTime_: shown at 2.3 s, hidden at 2.7 s.
    if (hasFocus && std::fmod(std::max(0.0, context.time - focusTime_), 1.0) < 0.5) {
        const float h = std::min(inner.height, float(px) * 1.2f);
        UiRectDraw c;
        // width is still 0 for an empty field, so the caret sits at the left edge of inner.
        c.rect = {std::round(textX + width), std::round(inner.center().y - h * 0.5f), caretWidth, h};
        c.color = def_.caretColor;
        c.source = &gameObject();
        painter.DrawRect(c);
    }
    painter.PopClip();
}

void InputField::DumpFields(nlohmann::json& w) const {
    w["interactable"] = def_.interactable;
    w["text"] = text_;
    w["placeholder"] = def_.placeholder;
    w["focused"] = focused();
    if (!composition_.empty()) w["composition"] = composition_;
    if (def_.maxLength > 0) w["maxLength"] = def_.maxLength;
}

}  // namespace tg

// A single-line text entry. A click on it gives it the keyboard focus (UISystem); while focused it takes
// the program's text events: committed UTF-8 chunks (keys, accents, input-method results) are appended,
// the input method's composition is shown after the text without being part of it, backspace deletes the
// last whole codepoint, and Enter, Tab or Escape ends editing (the text is kept). A press anywhere else
// also ends editing. maxLength counts codepoints (0 = no limit). Line breaks and other control
// characters are dropped, and so are invalid UTF-8 bytes.
//
// It draws the text (or the placeholder while empty), the composition underlined and the caret; its
// background is an Image on the same object.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Math.h"
#include "ui/UiInputEvent.h"
#include "ui/Widget.h"

namespace tg {

struct InputFieldDef {
    std::string text;
    std::string placeholder;
    int maxLength = 0;      // codepoints; 0 = no limit
    float fontSize = 24.f;  // reference units
    bool bold = false;
    float padding = 10.f;  // reference units between the rect's left and right edges and the text
    bool interactable = true;
    Color textColor{0.1f, 0.1f, 0.1f, 1.f};
    Color placeholderColor{0.45f, 0.45f, 0.45f, 1.f};
    Color caretColor{0.1f, 0.1f, 0.1f, 1.f};
};

class InputField : public Widget {
  public:
    explicit InputField(const InputFieldDef& def = {});

    const char* kind() const override { return "input"; }

    const std::string& text() const { return text_; }
    // Cleaned and cut to maxLength as typed text would be; calls onValueChanged when it changes.
    void SetText(std::string_view utf8);
    void SetTextWithoutNotify(std::string_view utf8);
    const std::string& placeholder() const { return def_.placeholder; }
    void SetPlaceholder(std::string placeholder) { def_.placeholder = std::move(placeholder); }
    int maxLength() const { return def_.maxLength; }
    // A shorter limit cuts the current text (with notification).
    void SetMaxLength(int codepoints);
    bool interactable() const { return def_.interactable; }
    void SetInteractable(bool interactable) { def_.interactable = interactable; }
    const InputFieldDef& def() const { return def_; }

    bool focused() const;
    // The input method's composition in progress (not part of text()).
    const std::string& composition() const { return composition_; }

    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

  protected:
    friend class UISystem;

    bool HandlesPointer() const override { return true; }
    void OnPointerUp(const PointerEvent& e, bool over) override;
    void Paint(UiPainter& painter, const UiPaintContext& context, const UiFrame& frame) override;
    int kindRank() const override { return 4; }
    void DumpFields(nlohmann::json& widget) const override;

    // Called by UISystem while this field has the focus.
    void OnFocus();
    void InsertText(std::string_view utf8);
    void SetComposition(std::string_view utf8);
    // True when the key was used.
    bool OnKey(UiKey key);
    // Focus lost: clears the composition and calls onEndEdit.
    void OnEndEdit();

  private:
    void Apply(std::string text, bool notify);
    // Width in pixels of `utf8` at `pixelSize`, remembered for the last two strings measured.
    float MeasureWidth(const UiPaintContext& context, const std::string& utf8, int pixelSize);

    InputFieldDef def_;
    std::string text_;
    std::string composition_;
    double focusTime_ = 0.0;  // game time of the focus or of the last edit (the caret shows solid then)
    struct Measured {
        std::string text;
        int pixelSize = 0;
        float width = 0.f;
    };
    Measured measured_[2];
    int nextMeasured_ = 0;
};

}  // namespace tg

// Single-line text entry: focus, UTF-8 typing with accents and input-method composition, backspace by
// codepoint, length limits in codepoints, and the end of editing.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/InputField.h"

namespace tg::test {
namespace {

// Types into one text field through the UI's text and key input and watches its text, its focus
// and its callbacks. Make places the field in the middle of the screen and hooks its reports up to
// values and ends; Focus merely taps that spot, so a test has to call Make first. The helpers for
// text and keys run a frame after each push, so the result can be checked directly. Non-ASCII text
// is written as UTF-8 bytes, because lengths and deletions count codepoints rather than bytes.
class InputFieldTest : public UiTest {
  protected:
    InputField& Make(InputFieldDef def = {}) {
        GameObject& o = build.AddInputField(
            "Name", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 60.f}), def);
        InputField& f = *o.GetComponent<InputField>();
        f.onValueChanged.push_back([this](const std::string& t) { values.push_back(t); });
        f.onEndEdit.push_back([this](const std::string& t) { ends.push_back(t); });
        return f;
    }
    void Focus() { Tap(0, {640.f, 360.f}); }
    void TypeChunk(std::string_view s) {
        ui.PushTextInput(s);
        Frame();
    }
    void Key(UiKey k) {
        ui.PushKey(k);
        Frame();
    }
    std::vector<std::string> values, ends;
};

TEST_F(InputFieldTest, ClickFocusesAndTextGoesOnlyToTheFocusedField) {
    InputField& f = Make();
    TypeChunk("x");  // no focus yet
    EXPECT_EQ(f.text(), "");
    EXPECT_FALSE(ui.wantsTextInput());
    Focus();
    EXPECT_TRUE(f.focused());
    EXPECT_TRUE(ui.wantsTextInput());
    EXPECT_EQ(ui.textInputRect(), f.ScreenRect());
    TypeChunk("Jos");
    TypeChunk("\xC3\xA9");  // é as one chunk
    EXPECT_EQ(f.text(), "Jos\xC3\xA9");
    EXPECT_EQ(values.back(), "Jos\xC3\xA9");
}

TEST_F(InputFieldTest, BackspaceRemovesAWholeCodepoint) {
    InputField& f = Make();
    Focus();
    TypeChunk("a\xC3\xB1\xE3\x81\x82\xF0\x9F\x98\x80");  // a ñ あ 😀 (1, 2, 3 and 4 bytes)
    // The ten bytes shrink to 6, 3, 1 and 0, a whole codepoint each time. The fifth backspace
    // meets an empty field and must change nothing.
    const std::vector<std::string> after = {"a\xC3\xB1\xE3\x81\x82", "a\xC3\xB1", "a", "", ""};
    for (const std::string& expected : after) {
        Key(UiKey::Backspace);
        EXPECT_EQ(f.text(), expected);
    }
}

TEST_F(InputFieldTest, MaxLengthCountsCodepoints) {
    InputFieldDef def;
    def.maxLength = 4;
    InputField& f = Make(def);
    Focus();
    TypeChunk("\xC3\xA9\xC3\xA9\xC3\xA9");  // ééé: 6 bytes, 3 codepoints
    // A chunk that is too long is cut, not refused: three codepoints are in, the limit is 4, so
    // the first of the two is kept.
    TypeChunk("\xC3\xBC\xC3\xBC");          // üü: only one fits
    EXPECT_EQ(f.text(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xBC");
    TypeChunk("z");
    EXPECT_EQ(f.text(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xBC");
    // Lowering the limit shortens text that is already there, and SetText obeys the same limit.
    f.SetMaxLength(2);
    EXPECT_EQ(f.text(), "\xC3\xA9\xC3\xA9");
    f.SetText("abcdef");
    EXPECT_EQ(f.text(), "ab");
}

TEST_F(InputFieldTest, EnterEndsEditingAndReportsTheText) {
    InputField& f = Make();
    Focus();
    TypeChunk("Ana");
    Key(UiKey::Enter);
    EXPECT_FALSE(f.focused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Ana"}));
    TypeChunk("!");  // no longer focused
    EXPECT_EQ(f.text(), "Ana");
}

TEST_F(InputFieldTest, EscapeAndTabEndEditingToo) {
    InputField& f = Make();
    // Each key ends the editing, so the field has to be focused again in each pass; this gives the
    // two reports counted below.
    for (UiKey k : {UiKey::Escape, UiKey::Tab}) {
        Focus();
        Key(k);
        EXPECT_FALSE(f.focused());
    }
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(InputFieldTest, PressElsewhereEndsEditing) {
    InputField& f = Make();
    int clicks = 0;
    GameObject& ok =
        build.AddButton("Ok", canvas, RectTransformDef::At({0.5f, 0.f}, {0.f, 100.f}, {200.f, 60.f}));
    ok.GetComponent<Button>()->onClick.push_back([&] {
        ++clicks;
        // Lets a button such as this one rely on the finished text when its click runs.
        EXPECT_EQ(ends.size(), 1u);  // the field's edit ended before the button acts
    });
    Focus();
    TypeChunk("Bo");
    Tap(0, ok.GetComponent<Button>()->ScreenCenter());
    EXPECT_FALSE(f.focused());
    EXPECT_EQ(clicks, 1);
    Focus();
    Tap(0, {5.f, 5.f});  // empty space
    EXPECT_FALSE(f.focused());
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(InputFieldTest, CompositionIsShownButNotPartOfTheText) {
    InputField& f = Make();
    Focus();
    TypeChunk("n");
    ui.PushTextEditing("\xE3\x81\x8B");  // か being composed
    Frame();
    EXPECT_EQ(f.text(), "n");
    EXPECT_EQ(f.composition(), "\xE3\x81\x8B");
    // The field must not delete the committed "n" while a composition is open.
    Key(UiKey::Backspace);  // belongs to the input method while it composes
    EXPECT_EQ(f.text(), "n");
    // Committed text goes in after the "n" and clears the composition, so the composed character
    // does not stay behind as well.
    TypeChunk("\xE6\xBC\xA2");  // the committed result
    EXPECT_EQ(f.text(), "n\xE6\xBC\xA2");
    EXPECT_EQ(f.composition(), "");
}

TEST_F(InputFieldTest, ControlCharactersAndBrokenUtf8AreDropped) {
    InputField& f = Make();
    Focus();
    TypeChunk("a\nb\tc\x7F");
    // It must not be kept back to be joined with the next chunk either.
    TypeChunk("\xC3");  // a lone lead byte
    // The literal is split because d is a hex digit and would otherwise be read as part of the
    // escape before it. The d itself is valid and has to survive the dropped bytes.
    TypeChunk(
        "\xC0\xAF"
        "d");                   // an overlong slash
    TypeChunk("\xED\xA0\x80");  // a surrogate
    EXPECT_EQ(f.text(), "abcd");
}

TEST_F(InputFieldTest, HiddenFieldLosesTheFocus) {
    InputField& f = Make();
    Focus();
    // Hiding counts as an end of editing, so the field reports it once like Enter would.
    f.gameObject().SetActive(false);
    Frame();
    EXPECT_FALSE(f.focused());
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, NotInteractableTakesNoFocus) {
    InputFieldDef def;
    def.interactable = false;
    InputField& f = Make(def);
    Focus();
    EXPECT_FALSE(f.focused());
}

TEST_F(InputFieldTest, KeysWithoutFocusGoToTheUnhandledKeyCallbacks) {
    Make();
    std::vector<UiKey> keys;
    ui.onUnhandledKey.push_back([&](UiKey k) { keys.push_back(k); });
    Key(UiKey::Escape);
    Focus();
    // A key that the focused field takes is not passed on, so the list still holds only the Escape
    // sent before the focus.
    Key(UiKey::Backspace);  // used by the field
    EXPECT_EQ(keys, (std::vector<UiKey>{UiKey::Escape}));
}

}  // namespace
}  // namespace tg::test

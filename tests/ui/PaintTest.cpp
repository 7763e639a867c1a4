// What the renderer is asked to draw: order (canvases by sort order, trees parents first), final screen
// rects and colours with tints applied, and the pieces of sliders, input fields and the joystick.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Joystick.h"
#include "ui/RecordingUiPainter.h"
#include "ui/Slider.h"

namespace tg::test {
namespace {

using Op = RecordingUiPainter::Op;

// Builds small widget trees, paints them into a recording painter and compares the recorded
// commands with screen rects worked out by hand. The tests share one painter per fixture: a test
// adds widgets to the canvas, feeds input where needed, calls ui.Paint and looks commands up by
// source, text or position. Pushed input is only queued, so a frame or DispatchPending has to run
// before the paint that should show it. Each paint starts a new recording, so commands are fetched
// again after a repaint. Layouts are in canvas units with y up, while recorded rects are pixels
// with y down.
class PaintTest : public UiTest {
  protected:
    // Paints first, then keeps the sources of rects and texts in draw order; clip commands are
    // left out, so the list holds just what puts something on screen.
    std::vector<std::string> Sources() {
        ui.Paint(painter);
        std::vector<std::string> out;
        for (const auto& c : painter.commands())
            if (c.op == Op::Rect || c.op == Op::Text) out.push_back(c.source);
        return out;
    }
    RecordingUiPainter painter;
};

TEST_F(PaintTest, CanvasesBySortOrderTreesParentsFirstHiddenSkipped) {
    GameObject& overlay = build.AddCanvas("Overlay", CanvasDef{3});
    build.AddImage("OverlayPanel", overlay, RectTransformDef::Fill());
    GameObject& panel = build.AddImage("Panel", canvas, RectTransformDef::Fill());
    build.AddImage("Child", panel, RectTransformDef::Fill(10.f));
    build.AddImage("Sibling", canvas, RectTransformDef::Fill(20.f));
    GameObject& hidden = build.AddImage("Hidden", canvas, RectTransformDef::Fill());
    hidden.SetActive(false);
    // Although it hangs under Panel, a nested canvas is ordered by its own sort order: with 1 it
    // paints after Sibling on the main canvas and before Overlay at 3.
    GameObject& nested = build.AddCanvas("Nested", CanvasDef{1});
    nested.SetParent(&panel, false);
    build.AddImage("NestedPanel", nested, RectTransformDef::Fill());

    EXPECT_EQ(Sources(),
              (std::vector<std::string>{"Panel", "Child", "Sibling", "NestedPanel", "OverlayPanel"}));
    EXPECT_EQ(painter.screenSize(), Vec2(1280.f, 720.f));
    EXPECT_TRUE(painter.clipsBalanced());
    // The order is looked up again at the next paint: -2 puts the overlay below the main canvas,
    // so its panel comes first.
    overlay.GetComponent<Canvas>()->SetSortOrder(-2);
    EXPECT_EQ(Sources().front(), "OverlayPanel");
}

// A button under the mouse or the keyboard's focus gets a ring: a larger shape painted just before it,
// the focus's wider and solid; a switched-off button, a covered one or one the mouse left gets none.
TEST_F(PaintTest, HoveredAndFocusedButtonsGetARingBehindThem) {
    GameObject& a =
        build.AddButton("A", canvas, RectTransformDef::At({0.5f, 0.5f}, {-200.f, 0.f}, {200.f, 80.f}));
    GameObject& b =
        build.AddButton("B", canvas, RectTransformDef::At({0.5f, 0.5f}, {200.f, 0.f}, {200.f, 80.f}));
    // Finds a ring as two rects in a row from the same source, the first being the ring. The
    // difference of their left edges is its reach: A starts at x 340, so a ring starting at 338
    // gives 2.
    const auto rings = [&] {
        ui.Paint(painter);
        std::vector<std::pair<std::string, float>> out;  // source, how far the ring reaches out
        const auto& cmds = painter.commands();
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
        // recording.
        for (size_t i = 0; i + 1 < cmds.size(); ++i)
            if (cmds[i].source == cmds[i + 1].source && cmds[i].op == Op::Rect && cmds[i + 1].op == Op::Rect)
                out.emplace_back(cmds[i].source, cmds[i + 1].rect.x - cmds[i].rect.x);
        return out;
    };
    using Rings = std::vector<std::pair<std::string, float>>;
    EXPECT_EQ(rings(), Rings{});
    ui.PushPointerMove(kMousePointer, ui.ScreenPointOf(a));
    ui.DispatchPending();
    EXPECT_EQ(rings(), (Rings{{"A", 2.f}})) << "hover";
    ui.SetKeyFocus(b.GetComponent<Button>());
    EXPECT_EQ(rings(), (Rings{{"A", 2.f}, {"B", 4.f}})) << "hover and focus";
    // This point lies outside both buttons, so A loses its hover ring and B's ring depends on the
    // focus alone.
    ui.PushPointerMove(kMousePointer, {5.f, 5.f});
    ui.DispatchPending();
    b.GetComponent<Button>()->SetInteractable(false);
    EXPECT_EQ(rings(), Rings{}) << "the mouse left A; B is switched off";
    b.GetComponent<Button>()->SetInteractable(true);
    b.SetActive(false);
    // Dispatching while B is hidden is what drops the focus. B is shown again before the check, so
    // the null result means the focus was really given up and does not come back with the button.
    ui.DispatchPending();
    b.SetActive(true);
    EXPECT_EQ(ui.focusedButton(), nullptr) << "a hidden button loses the focus";
}

TEST_F(PaintTest, RectsArePixelsAndButtonTintIsApplied) {
    // At 1920 x 1080 a canvas unit is 1.5 pixels: the 20-unit margins become 30, the 200 x 80
    // button 300 x 120 and the corner radius of 10 becomes 15.
    SetScreen(1920.f, 1080.f);
    ImageDef look{{1.f, 0.5f, 0.f, 1.f}, "icon_play", 10.f, true};
    GameObject& b = build.AddButton(
        "Play", canvas, RectTransformDef::At({0.f, 1.f}, {20.f, -20.f}, {200.f, 80.f}, {0.f, 1.f}), {}, look);
    ui.Paint(painter);
    ASSERT_EQ(painter.commands().size(), 1u);
    const auto& c = painter.commands()[0];
    EXPECT_EQ(c.rect, (UiRect{30.f, 30.f, 300.f, 120.f}));
    EXPECT_EQ(c.picture, "icon_play");
    EXPECT_FLOAT_EQ(c.cornerRadius, 15.f);
    EXPECT_TRUE(Near(c.color, {1.f, 0.5f, 0.f, 1.f}));

    // The tint multiplies the image's own colour, so green goes from 0.5 to 0.39 and alpha from 1
    // to 0.5.
    b.GetComponent<Button>()->SetInteractable(false);  // disabled tint 0.78, alpha 0.5
    ui.Paint(painter);
    EXPECT_TRUE(Near(painter.commands()[0].color, {0.78f, 0.39f, 0.f, 0.5f}));
}

TEST_F(PaintTest, TextScalesWithTheWindow) {
    TextDef def;
    def.text = "Goal!";
    def.fontSize = 30.f;
    def.bold = true;
    def.hAlign = UiHAlign::Left;
    build.AddText("Banner", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 100.f}), def);
    // At 800 x 600 the width sets the scale, 800 / 1280 = 0.625, so 30 units make 18.75 and the
    // text is shaped at the whole size 19.
    for (auto [w, h, px] : {std::tuple{1280.f, 720.f, 30}, {1920.f, 1080.f, 45}, {800.f, 600.f, 19}}) {
        SetScreen(w, h);
        ui.Paint(painter);
        const auto* t = painter.FindText("Goal!");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->style.pixelSize, px) << w;
        EXPECT_EQ(t->style.weight, FontWeight::Bold);
        EXPECT_EQ(t->hAlign, UiHAlign::Left);
        EXPECT_EQ(t->style.align, TextAlign::Start);
    }
}

TEST_F(PaintTest, SliderDrawsTrackFillAndHandle) {
    SliderDef def;
    def.value = 0.25f;
    def.trackColor = {0.f, 0.f, 0.f, 1.f};
    def.fillColor = {0.f, 1.f, 0.f, 1.f};
    def.handleColor = {1.f, 1.f, 1.f, 1.f};
    build.AddSlider("Power", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 40.f}), def);
    ui.Paint(painter);
    const auto parts = painter.From("Power");
    ASSERT_EQ(parts.size(), 3u);
    // The parts come in paint order: track, fill, handle. The track runs from 440 to 840, a value
    // of 0.25 fills 100 of its 400 pixels, and the 60-pixel handle is centred on the fill's end at
    // 540, hence x 510. A radius of half its size makes it round.
    EXPECT_EQ(parts[0]->rect, (UiRect{440.f, 340.f, 400.f, 40.f}));
    EXPECT_EQ(parts[1]->rect, (UiRect{440.f, 340.f, 100.f, 40.f}));
    EXPECT_TRUE(Near(parts[1]->color, def.fillColor));
    EXPECT_EQ(parts[2]->rect, (UiRect{510.f, 330.f, 60.f, 60.f}));
    EXPECT_FLOAT_EQ(parts[2]->cornerRadius, 30.f);
}

TEST_F(PaintTest, JoystickBaseAndHandleFollowTheInput) {
    JoystickDef def;
    def.handleRange = 0.5f;
    GameObject& j =
        build.AddJoystick("Spin", canvas, RectTransformDef::At({0.f, 0.f}, {200.f, 200.f}, {200.f, 200.f}),
                          def, {}, {}, {60.f, 60.f});
    // The stick's centre is 200 units above the bottom, which is screen y 720 - 200 = 520.
    // Pressing there and moving 100 pixels right, its full radius, gives an input of 1.
    Down(1, {200.f, 520.f});
    Move(1, {300.f, 520.f});
    Frame();
    ui.Paint(painter);
    const auto base = painter.From("Spin");
    const auto handle = painter.From("HandleJoystick");
    ASSERT_EQ(base.size(), 1u);
    ASSERT_EQ(handle.size(), 1u);
    EXPECT_EQ(base[0]->rect, (UiRect{100.f, 420.f, 200.f, 200.f}));
    EXPECT_EQ(handle[0]->rect.center(), Vec2(250.f, 520.f));  // input 1 x radius 100 x range 0.5
    // Reset recentres the handle at once: the next paint shows it with no frame in between, even
    // though pointer 1 was never released.
    j.GetComponent<Joystick>()->Reset();
    ui.Paint(painter);
    EXPECT_EQ(painter.From("HandleJoystick")[0]->rect.center(), Vec2(200.f, 520.f));
}

TEST_F(PaintTest, InputFieldShowsPlaceholderThenTextAndCaretInsideAClip) {
    InputFieldDef def;
    def.placeholder = "Your name";
    GameObject& o = build.AddInputField("Name", canvas,
                                        RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 60.f}), def);
    ui.Paint(painter);
    ASSERT_NE(painter.FindText("Your name"), nullptr);
    EXPECT_TRUE(Near(painter.FindText("Your name")->color, def.placeholderColor));

    // The tap runs a frame of its own, so the field already has the focus when the typed text
    // arrives.
    Tap(0, {640.f, 360.f});
    ui.PushTextInput("Ana");
    Frame();
    ui.Paint(painter);
    EXPECT_EQ(painter.FindText("Your name"), nullptr);
    const auto* text = painter.FindText("Ana");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->hAlign, UiHAlign::Left);
    EXPECT_TRUE(painter.clipsBalanced());
    // Background image, clip, text, caret, end of clip.
    std::vector<Op> ops;
    for (const auto& c : painter.commands()) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<Op>{Op::Rect, Op::PushClip, Op::Text, Op::Rect, Op::PopClip}));
    const auto& caret = painter.commands()[3];
    EXPECT_GT(caret.rect.x, text->rect.x);  // after the text
    // 840 is the field's right edge, 640 + 200.
    EXPECT_LT(caret.rect.x, 840.f);
    EXPECT_EQ(o.GetComponent<InputField>()->text(), "Ana");
}

TEST_F(PaintTest, LongInputKeepsItsEndInView) {
    GameObject& o =
        build.AddInputField("Name", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {120.f, 60.f}));
    Tap(0, {640.f, 360.f});
    o.GetComponent<InputField>()->SetText("A rather long name for a box this small");
    ui.Paint(painter);
    const auto* text = painter.FindText("A rather long name for a box this small");
    ASSERT_NE(text, nullptr);
    // The box spans 580 to 700, and a 10-pixel margin on each side leaves 590 to 690 for the text.
    const float innerRight = 640.f + 60.f - 10.f;
    EXPECT_LT(text->rect.x, 640.f - 60.f + 10.f);       // scrolled left
    EXPECT_NEAR(text->rect.max().x, innerRight, 0.5f);  // its end at the inner right edge
}

TEST(UiTextOriginTest, PlacesTheBitmapByAlignment) {
    UiTextDraw t;
    t.rect = {100.f, 50.f, 200.f, 40.f};
    t.hAlign = UiHAlign::Right;
    t.vAlign = UiVAlign::Middle;
    // Right: 100 + 200 - 51 = 249. Middle: 50 + (40 - 21) / 2 = 59.5, which lands on the whole
    // pixel 60.
    EXPECT_EQ(UiTextOrigin(t, 51, 21), Vec2(249.f, 60.f));
    t.hAlign = UiHAlign::Left;
    t.vAlign = UiVAlign::Bottom;
    // Left keeps the rect's own x, and bottom gives 50 + 40 - 21 = 69.
    EXPECT_EQ(UiTextOrigin(t, 51, 21), Vec2(100.f, 69.f));
}

}  // namespace
}  // namespace tg::test

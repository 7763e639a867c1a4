// Sliders: value rules (clamping, whole numbers, notification) and the mapping from pointer to value.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Slider.h"

namespace tg::test {
namespace {

// Checks sliders in two ways: by calling their setters directly, and by queuing pointer events and
// running a frame so that screen positions become values. Make builds each slider and hooks a
// listener that appends to changes, so a test can compare the exact sequence of notifications as
// well as the final value. Queued pointer events are dispatched when Frame runs, so the tests read
// the slider after it.
class SliderTest : public UiTest {
  protected:
    // A 400 x 40 slider centred on the canvas: the track spans screen x 440..840 at y 360 (1280x720).
    Slider& Make(SliderDef def, Vec2 size = {400.f, 40.f}) {
        GameObject& o =
            build.AddSlider("Power", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, size), def);
        Slider& s = *o.GetComponent<Slider>();
        // Attached once the slider is built, so rounding or clamping of the starting value leaves
        // no entry in changes.
        s.onValueChanged.push_back([this](float v) { changes.push_back(v); });
        return s;
    }
    std::vector<float> changes;
};

TEST_F(SliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
    SliderDef def;
    def.minValue = 0.f;
    def.maxValue = 10.f;
    Slider& s = Make(def);
    s.SetValue(12.f);
    EXPECT_EQ(s.value(), 10.f);
    s.SetValue(15.f);  // still 10: no change, no call
    s.SetValue(-3.f);
    EXPECT_EQ(s.value(), 0.f);
    // NaN fails every ordered comparison, so a plain clamp may let it through; the value must stay
    // 0 with no notification.
    s.SetValue(NAN);
    EXPECT_EQ(s.value(), 0.f);
    EXPECT_EQ(changes, (std::vector<float>{10.f, 0.f}));
    s.SetValueWithoutNotify(7.5f);
    EXPECT_EQ(s.value(), 7.5f);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.75f);
}

TEST_F(SliderTest, WholeNumbersRoundAndRangeChangesReclamp) {
    SliderDef def;
    def.minValue = 0.f;
    def.maxValue = 20.f;
    def.wholeNumbers = true;
    def.value = 3.4f;
    Slider& s = Make(def);
    EXPECT_EQ(s.value(), 3.f);
    s.SetValue(7.6f);
    EXPECT_EQ(s.value(), 8.f);
    s.SetRange(10.f, 5.f);  // backwards: becomes 5..10, the value stays 8
    EXPECT_EQ(s.minValue(), 5.f);
    EXPECT_EQ(s.value(), 8.f);
    // Clamps 8 to the new maximum 4 and notifies; the earlier range change left the value at 8 and
    // so adds nothing to changes.
    s.SetRange(0.f, 4.f);
    EXPECT_EQ(s.value(), 4.f);
    EXPECT_EQ(changes, (std::vector<float>{8.f, 4.f}));
}

struct DragCase {
    SliderDirection direction;
    Vec2 pressAt;  // screen
    float expected;
};

class SliderMapping : public SliderTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SliderMapping, PressOnTheTrackJumpsToThePoint) {
    const DragCase& c = GetParam();
    SliderDef def;
    def.maxValue = 100.f;
    def.direction = c.direction;
    const bool vertical =
        c.direction == SliderDirection::BottomToTop || c.direction == SliderDirection::TopToBottom;
    // Swapping the size keeps the track 400 long in vertical directions, now over screen y
    // 160..560.
    Slider& s = Make(def, vertical ? Vec2{40.f, 400.f} : Vec2{400.f, 40.f});
    Down(0, c.pressAt);
    Frame();
    EXPECT_NEAR(s.value(), c.expected, 1e-3f);
    EXPECT_TRUE(s.dragging());
    Up(0, c.pressAt);
    Frame();
    EXPECT_FALSE(s.dragging());
}

// Screen y grows downwards, so at y 260 BottomToTop gives (560 - 260) / 400 = 75% and TopToBottom
// (260 - 160) / 400 = 25%. The point (839, 370) is 10 px off the track's axis, yet only x counts:
// 399 / 400 = 99.75%.
INSTANTIATE_TEST_SUITE_P(Directions, SliderMapping,
                         ::testing::Values(DragCase{SliderDirection::LeftToRight, {540.f, 360.f}, 25.f},
                                           DragCase{SliderDirection::LeftToRight, {839.f, 370.f}, 99.75f},
                                           DragCase{SliderDirection::RightToLeft, {540.f, 360.f}, 75.f},
                                           DragCase{SliderDirection::BottomToTop, {640.f, 260.f}, 75.f},
                                           DragCase{SliderDirection::TopToBottom, {640.f, 260.f}, 25.f}));

TEST_F(SliderTest, DraggingFollowsThePointerAndClampsOffTheEnds) {
    SliderDef def;
    def.maxValue = 100.f;
    Slider& s = Make(def);
    Down(1, {440.f + 100.f, 360.f});  // 25%, off the handle
    Move(1, {640.f, 400.f});          // halfway, even below the track
    Frame();
    EXPECT_NEAR(s.value(), 50.f, 1e-3f);
    Move(1, {2000.f, 360.f});
    Frame();
    EXPECT_EQ(s.value(), 100.f);
    Move(1, {-50.f, 360.f});
    Frame();
    EXPECT_EQ(s.value(), 0.f);
}

TEST_F(SliderTest, GrabbingTheHandleKeepsItsOffset) {
    SliderDef def;
    def.maxValue = 100.f;
    def.value = 50.f;
    Slider& s = Make(def);    // handle 60 x 60 centred at x 640
    // The handle covers x 610..670, so this press lands on it. After the move to 700 the handle's
    // centre is at 680, and (680 - 440) / 400 = 60%; without the kept offset it would be 65%.
    Down(1, {660.f, 360.f});  // grab 20 px right of the handle centre: no jump
    Frame();
    EXPECT_EQ(s.value(), 50.f);
    EXPECT_TRUE(changes.empty());
    Move(1, {700.f, 360.f});  // +40 px = +10%
    Frame();
    EXPECT_NEAR(s.value(), 60.f, 1e-3f);
}

TEST_F(SliderTest, WholeNumberDragLandsOnIntegers) {
    SliderDef def;
    def.maxValue = 10.f;
    def.wholeNumbers = true;
    Slider& s = Make(def);
    // At 33% of the track 3.3 rounds to 3, and at 36% 3.6 rounds to 4; each integer is reported
    // once.
    Down(1, {440.f + 400.f * 0.33f, 360.f});
    Frame();
    EXPECT_EQ(s.value(), 3.f);
    Move(1, {440.f + 400.f * 0.36f, 360.f});
    Frame();
    EXPECT_EQ(s.value(), 4.f);
    EXPECT_EQ(changes, (std::vector<float>{3.f, 4.f}));
}

TEST_F(SliderTest, NotInteractableIgnoresPointers) {
    SliderDef def;
    def.interactable = false;
    Slider& s = Make(def);
    Down(1, {800.f, 360.f});
    Move(1, {820.f, 360.f});
    Frame();
    EXPECT_EQ(s.value(), 0.f);
    EXPECT_FALSE(s.dragging());
}

TEST_F(SliderTest, HandleOutsideTheTrackStillTakesThePress) {
    SliderDef def;
    def.maxValue = 1.f;
    def.value = 1.f;
    def.handleSize = {40.f, 100.f};  // taller than the 40-unit track
    Slider& s = Make(def);
    const UiRect h = s.HandleScreenRect();
    EXPECT_NEAR(h.center().x, 840.f, 1e-3f);
    // The handle covers y 310..410 and the track only 340..380. No frame runs before the hit test,
    // so it has to work from the layout as just built.
    const Vec2 above{840.f, 320.f};  // on the handle, above the track
    EXPECT_EQ(ui.HitTest(above).widget, &s);
}

}  // namespace
}  // namespace tg::test

// The spin joystick: the pure maths as a table, then the widget driven by pointers.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Joystick.h"
#include "ui/JoystickMath.h"

namespace tg::test {
namespace {

// Table rows feed JoystickInput with an offset, a radius and settings, and JoystickHandlePosition
// is checked on its own. The widget tests then build a Joystick on the fixture's canvas, queue
// Down, Move and Up, and call Frame before reading the input. Two vertical directions meet here:
// pointer positions grow downwards, while the input and the handle position grow upwards, so a
// finger moving up the screen gives a positive y. Handle positions are in reference units, not
// window pixels.
struct InputCase {
    const char* name;
    Vec2 offset;
    float radius;
    JoystickSettings settings;
    Vec2 expected;
};

class JoystickInputTable : public ::testing::TestWithParam<InputCase> {};

TEST_P(JoystickInputTable, MapsOffsetToInput) {
    const InputCase& c = GetParam();
    const Vec2 in = JoystickInput(c.offset, c.radius, c.settings);
    // The tolerance absorbs rounding in the division and the clamp. The streamed name tells which
    // row failed.
    EXPECT_NEAR(in.x, c.expected.x, 1e-5f) << c.name;
    EXPECT_NEAR(in.y, c.expected.y, 1e-5f) << c.name;
}

// Rows using these defaults expect both axes to pass and no snapping, so a changed default in the
// settings struct breaks them.
constexpr JoystickSettings kPlain{};
constexpr JoystickSettings kDead{0.2f, JoystickAxis::Both, false};
constexpr JoystickSettings kHorizontal{0.f, JoystickAxis::Horizontal, false};
constexpr JoystickSettings kVertical{0.f, JoystickAxis::Vertical, false};
constexpr JoystickSettings kSnap{0.1f, JoystickAxis::Both, true};
constexpr JoystickSettings kSnapHorizontal{0.3f, JoystickAxis::Horizontal, true};

// The rows pin the order of the steps. {300, 400} has length 500, so it is scaled to {0.6, 0.8}.
// {12, 15} has length about 0.192, under the 0.2 dead zone, and gives zero, while 0.21 passes
// unchanged instead of being rescaled from the edge of the zone. The axis restriction comes before
// the dead zone: {10, 90} restricted to x is 0.1, below 0.3, although the full offset is far
// longer. Snapping comes last. A zero radius or a NaN in one coordinate gives zero on both axes.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickInputTable,
    ::testing::Values(
        InputCase{"centre", {0.f, 0.f}, 100.f, kPlain, {0.f, 0.f}},
        InputCase{"halfway right", {50.f, 0.f}, 100.f, kPlain, {0.5f, 0.f}},
        InputCase{"inside the radius keeps both axes", {30.f, -40.f}, 100.f, kPlain, {0.3f, -0.4f}},
        InputCase{"beyond the radius is clamped to length 1", {300.f, 400.f}, 100.f, kPlain, {0.6f, 0.8f}},
        InputCase{"exactly on the rim", {0.f, -100.f}, 100.f, kPlain, {0.f, -1.f}},
        InputCase{"inside the dead zone", {12.f, 15.f}, 100.f, kDead, {0.f, 0.f}},
        InputCase{"just past the dead zone", {0.f, 21.f}, 100.f, kDead, {0.f, 0.21f}},
        InputCase{"dead zone applies to the clamped length", {500.f, 0.f}, 100.f, kDead, {1.f, 0.f}},
        InputCase{"horizontal only", {30.f, 80.f}, 100.f, kHorizontal, {0.3f, 0.f}},
        InputCase{"horizontal only, clamped on its axis", {-250.f, 80.f}, 100.f, kHorizontal, {-1.f, 0.f}},
        InputCase{"vertical only", {30.f, -80.f}, 100.f, kVertical, {0.f, -0.8f}},
        InputCase{"snap both axes by sign", {40.f, -20.f}, 100.f, kSnap, {1.f, -1.f}},
        InputCase{"snap keeps a zero axis", {0.f, 60.f}, 100.f, kSnap, {0.f, 1.f}},
        InputCase{"snap after the dead zone", {5.f, -5.f}, 100.f, kSnap, {0.f, 0.f}},
        InputCase{
            "snap horizontal ignores vertical motion", {10.f, 90.f}, 100.f, kSnapHorizontal, {0.f, 0.f}},
        InputCase{"snap horizontal", {-35.f, 90.f}, 100.f, kSnapHorizontal, {-1.f, 0.f}},
        InputCase{"zero radius", {10.f, 10.f}, 0.f, kPlain, {0.f, 0.f}},
        InputCase{"not a number", {NAN, 10.f}, 100.f, kPlain, {0.f, 0.f}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique within the suite, so two row names may not differ in punctuation alone. The cast
        // matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// 0.6 * 80 * 0.5 = 24 and -0.8 * 80 * 0.5 = -32; the sign of y is kept.
TEST(JoystickHandle, IsInputTimesRadiusTimesRange) {
    const Vec2 h = JoystickHandlePosition({0.6f, -0.8f}, 80.f, 0.5f);
    EXPECT_NEAR(h.x, 24.f, 1e-5f);
    EXPECT_NEAR(h.y, -32.f, 1e-5f);
}

// A joystick of radius 100 (200 x 200) centred at canvas (300, 200): screen centre (300, 520) at 1280x720.
class JoystickWidget : public UiTest {
  protected:
    Joystick& Make(const JoystickDef& def) {
        GameObject& o = build.AddJoystick(
            "Joystick", canvas, RectTransformDef::At({0.f, 0.f}, {300.f, 200.f}, {200.f, 200.f}), def);
        return *o.GetComponent<Joystick>();
    }
    // Offset of the handle from its anchor, so zero means centred. The joystick must have a
    // handle, as the pointer is not checked.
    Vec2 HandlePos(Joystick& j) { return j.handle()->anchoredPosition(); }
    const Vec2 centre{300.f, 520.f};
};

TEST_F(JoystickWidget, DragSetsInputAndHandleAndReportsEveryMove) {
    JoystickDef def;
    def.handleRange = 0.5f;
    Joystick& j = Make(def);
    std::vector<Vec2> drags;
    j.onDrag.push_back([&](Vec2 in) { drags.push_back(in); });
    ASSERT_NE(j.handle(), nullptr);
    EXPECT_FLOAT_EQ(j.radius(), 100.f);

    Down(1, centre);
    Move(1, centre + Vec2(50.f, 0.f));    // right: +x
    Move(1, centre + Vec2(0.f, -300.f));  // far up on screen: +y, clamped
    Frame();
    // The press reports too, so one Down and two Moves make three entries, and drags[1] is the
    // first Move.
    ASSERT_EQ(drags.size(), 3u);
    EXPECT_NEAR(drags[1].x, 0.5f, 1e-4f);
    EXPECT_NEAR(drags[2].y, 1.f, 1e-4f);
    EXPECT_NEAR(j.input().y, 1.f, 1e-4f);
    EXPECT_NEAR(HandlePos(j).y, 50.f, 1e-3f);  // 1 * radius 100 * range 0.5
    EXPECT_NEAR(HandlePos(j).x, 0.f, 1e-3f);
}

TEST_F(JoystickWidget, ReleaseLeavesInputAndHandleUntilReset) {
    Joystick& j = Make({});
    Down(1, centre);
    // 80 pixels down gives y = -0.8, and {-0.6, -0.8} has length 1, so the clamp does not alter
    // it.
    Move(1, centre + Vec2(-60.f, 80.f));
    Up(1, centre + Vec2(-60.f, 80.f));
    Frame();
    EXPECT_NEAR(j.input().x, -0.6f, 1e-4f);
    EXPECT_NEAR(j.input().y, -0.8f, 1e-4f);
    EXPECT_NEAR(HandlePos(j).x, -60.f, 1e-3f);
    EXPECT_FALSE(j.held());
    // Time passing must not let the input drift back to zero after the release; Reset is what
    // clears it.
    world.AdvanceSeconds(0.5);
    EXPECT_NEAR(j.input().x, -0.6f, 1e-4f);

    j.Reset();
    EXPECT_EQ(j.input(), Vec2(0.f));
    EXPECT_EQ(HandlePos(j), Vec2(0.f));
}

TEST_F(JoystickWidget, SceneSettingsApply) {
    JoystickDef def;
    def.deadZone = 0.3f;
    def.axis = JoystickAxis::Horizontal;
    def.snap = true;
    Joystick& j = Make(def);
    Down(1, centre + Vec2(20.f, -90.f));  // mostly vertical: restricted to x = 0.2, inside the dead zone
    Frame();
    EXPECT_EQ(j.input(), Vec2(0.f));
    // x is now 0.45, past the 0.3 dead zone, and snaps to 1. The handle therefore goes the full
    // 100 units although the finger is 45 pixels out.
    Move(1, centre + Vec2(45.f, -90.f));
    Frame();
    EXPECT_EQ(j.input(), Vec2(1.f, 0.f));
    EXPECT_NEAR(HandlePos(j).x, 100.f, 1e-3f);  // the snapped input x radius x range 1
}

TEST_F(JoystickWidget, WorksScaledOnOtherWindows) {
    SetScreen(1920.f, 1080.f);  // scale 1.5: radius 100 reference units = 150 pixels
    Joystick& j = Make({});
    // The fixture's centre constant holds for 1280x720 alone, so the widget is asked: 300 * 1.5 =
    // 450.
    const Vec2 c = j.ScreenCenter();
    EXPECT_NEAR(c.x, 450.f, 1e-3f);
    Down(1, c);
    Move(1, c + Vec2(75.f, 0.f));
    Frame();
    EXPECT_NEAR(j.input().x, 0.5f, 1e-4f);
    // 75 pixels of 150 is half the radius, and the handle moves 50 reference units, not 75 pixels.
    EXPECT_NEAR(HandlePos(j).x, 50.f, 1e-3f);
}

TEST_F(JoystickWidget, OnlyThePressingPointerSteers) {
    Joystick& j = Make({});
    Down(1, centre);
    Down(2, centre + Vec2(10.f, 10.f));  // second finger on the joystick: captured but ignored
    // If pointer 2 could steer, this would give an input of 0.9.
    Move(2, centre + Vec2(90.f, 0.f));
    Frame();
    EXPECT_EQ(j.input(), Vec2(0.f));
    Move(1, centre + Vec2(-40.f, 0.f));
    Frame();
    EXPECT_NEAR(j.input().x, -0.4f, 1e-4f);
}

}  // namespace
}  // namespace tg::test

// Anchored rects on windows of several shapes: the screen rect of each anchoring, and hit-testing
// against it (a press at the rect's centre hits it, one pixel outside misses).
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UiScreen.h"

namespace tg::test {
namespace {

// The four anchorings of the table.
const RectTransformDef kTopRight =
    RectTransformDef::At({1.f, 1.f}, {-20.f, -80.f}, {100.f, 50.f}, {1.f, 1.f});
// The pivot is the rect's own bottom-left corner, so {10, 10} is the gap to the window's corner.
// On a 720-high canvas the top edge is at screen y 720 - 10 - 80 = 630.
const RectTransformDef kBottomLeft =
    RectTransformDef::At({0.f, 0.f}, {10.f, 10.f}, {200.f, 80.f}, {0.f, 0.f});
// Offsets grow upwards: +50 puts the centre at screen y 360 - 50 = 310 and the top edge at 260.
const RectTransformDef kCentre = RectTransformDef::At({0.5f, 0.5f}, {0.f, 50.f}, {300.f, 100.f});
// The anchors span the full width, so the -40 is added to the parent's width: 1280 - 40 = 1240,
// leaving 20 on each side. Vertically the anchors coincide, so 60 is the plain height.
const RectTransformDef kTopBar{{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {-40.f, 60.f}};

// One window size with the rects worked out by hand for it. They are measured from the window's
// top-left corner with y growing downwards.
struct WindowCase {
    Vec2 window;
    UiRect topRight, bottomLeft, centre, topBar;  // expected screen rects, pixels
};

// UiTest already brings in the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second copy of that base.
class AnchoredRects : public UiTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(AnchoredRects, ScreenRectsAndHits) {
    const WindowCase& c = GetParam();
    SetScreen(c.window.x, c.window.y);
    struct Item {
        const char* name;
        const RectTransformDef& def;
        UiRect expected;
    } items[] = {{"TopRight", kTopRight, c.topRight},
                 {"BottomLeft", kBottomLeft, c.bottomLeft},
                 {"Centre", kCentre, c.centre},
                 {"TopBar", kTopBar, c.topBar}};
    // All four images exist before the first hit test, so each probe runs with the others present.
    // The table's rects must not overlap, or a probe could find a neighbour.
    for (const Item& it : items) build.AddImage(it.name, canvas, it.def);

    for (const Item& it : items) {
        SCOPED_TRACE(it.name);
        GameObject* o = world.Find(it.name);
        const UiRect r = o->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(r.x, it.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, it.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, it.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, it.expected.height, 1e-3f);

        EXPECT_EQ(ui.HitTest(r.center()).object, o);
        // Probes half a pixel inside two opposite corners do not depend on whether the edge itself
        // counts as a hit. The misses are probed left, right and below; TopBar already touches the
        // window's top.
        EXPECT_EQ(ui.HitTest({r.x + 0.5f, r.y + 0.5f}).object, o);
        EXPECT_EQ(ui.HitTest({r.max().x - 0.5f, r.max().y - 0.5f}).object, o);
        EXPECT_NE(ui.HitTest({r.x - 1.f, r.center().y}).object, o);
        EXPECT_NE(ui.HitTest({r.max().x + 1.f, r.center().y}).object, o);
        EXPECT_NE(ui.HitTest({r.center().x, r.max().y + 1.f}).object, o);
    }
}

// The scale is the smaller of width / 1280 and height / 720, and the canvas grows along the other
// axis. For 2400x1080 the ratios are 1.875 and 1.5, so the scale is 1.5 and the canvas 1600 wide;
// Centre then starts at (800 - 150) * 1.5 = 975.
INSTANTIATE_TEST_SUITE_P(
    Windows, AnchoredRects,
    ::testing::Values(
        // Reference: scale 1, canvas 1280 x 720.
        WindowCase{{1280.f, 720.f},
                   {1160.f, 80.f, 100.f, 50.f},
                   {10.f, 630.f, 200.f, 80.f},
                   {490.f, 260.f, 300.f, 100.f},
                   {20.f, 0.f, 1240.f, 60.f}},
        // Same shape, scale 1.5.
        WindowCase{{1920.f, 1080.f},
                   {1740.f, 120.f, 150.f, 75.f},
                   {15.f, 945.f, 300.f, 120.f},
                   {735.f, 390.f, 450.f, 150.f},
                   {30.f, 0.f, 1860.f, 90.f}},
        // 4:3, scale 0.8: the canvas is 1280 x 960 reference units, edges stay on the window edges.
        WindowCase{{1024.f, 768.f},
                   {928.f, 64.f, 80.f, 40.f},
                   {8.f, 696.f, 160.f, 64.f},
                   {392.f, 304.f, 240.f, 80.f},
                   {16.f, 0.f, 992.f, 48.f}},
        // 4:3, scale 0.625.
        WindowCase{{800.f, 600.f},
                   {725.f, 50.f, 62.5f, 31.25f},
                   {6.25f, 543.75f, 125.f, 50.f},
                   {306.25f, 237.5f, 187.5f, 62.5f},
                   {12.5f, 0.f, 775.f, 37.5f}},
        // A wide phone, scale 1.5: the canvas is 1600 x 720.
        WindowCase{{2400.f, 1080.f},
                   {2220.f, 120.f, 150.f, 75.f},
                   {15.f, 945.f, 300.f, 120.f},
                   {975.f, 390.f, 450.f, 150.f},
                   {30.f, 0.f, 2340.f, 90.f}}));

TEST(UiScreenTest, ConversionsRoundTrip) {
    const UiScreen s({1024.f, 768.f});
    EXPECT_FLOAT_EQ(s.scale(), 0.8f);
    EXPECT_EQ(s.canvasSize(), Vec2(1280.f, 960.f));
    // Canvas coordinates start at the bottom left with y upwards, so the window's bottom edge, y =
    // 768, maps to 0.
    EXPECT_EQ(s.ScreenToCanvas({0.f, 768.f}), Vec2(0.f, 0.f));        // bottom left
    EXPECT_EQ(s.ScreenToCanvas({1024.f, 0.f}), Vec2(1280.f, 960.f));  // top right
    const Vec2 p{123.f, 456.f};
    const Vec2 back = s.CanvasToScreen(s.ScreenToCanvas(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    // Reference pixels stretch per axis: the reference centre is the window centre.
    EXPECT_EQ(s.ReferenceToScreen({640.f, 360.f}), Vec2(512.f, 384.f));
    // Reference coordinates keep the screen's downward y and always span 1280 x 720. Here x scales
    // by 0.8 but y by 768 / 720, unlike the canvas, which has a single scale.
    EXPECT_EQ(s.ScreenToReference({1024.f, 768.f}), Vec2(1280.f, 720.f));
}

// A zero width and a NaN height must still give a positive scale, as conversions to the canvas
// divide by it.
TEST(UiScreenTest, DegenerateWindowDoesNotDivideByZero) {
    const UiScreen s({0.f, NAN});
    EXPECT_GT(s.scale(), 0.f);
    EXPECT_TRUE(std::isfinite(s.ScreenToCanvas({5.f, 5.f}).x));
}

class RectTree : public UiTest {};

TEST_F(RectTree, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
    SetScreen(1024.f, 768.f);
    // A 400 x 300 panel in the top-right corner; a child filling its bottom half, 10 units in.
    GameObject& panel = build.AddImage(
        "Panel", canvas, RectTransformDef::At({1.f, 1.f}, {0.f, 0.f}, {400.f, 300.f}, {1.f, 1.f}));
    GameObject& half =
        build.AddImage("Half", panel, {{0.f, 0.f}, {1.f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, -20.f}});
    // The panel covers canvas x 880 to 1280 and y 660 to 960. The child's anchors span 400 x 150
    // of it, and a size delta of -20 about a central pivot leaves 10 units on each side: 380 x 130
    // starting at {890, 670}.
    const UiRect r = half.GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(r.x, 1280.f - 400.f + 10.f, 1e-3f);
    EXPECT_NEAR(r.y, 960.f - 300.f + 10.f, 1e-3f);
    EXPECT_NEAR(r.width, 380.f, 1e-3f);
    EXPECT_NEAR(r.height, 130.f, 1e-3f);

    // Scaling the panel by 0.5 about its pivot (its top-right corner) shrinks the child towards it.
    panel.SetLocalScale({0.5f, 0.5f, 1.f});
    // The rect is read again, since r is a copy from before the scaling. The panel now starts at
    // {1080, 810}, and the child's margin shrinks with it from 10 to 5.
    const UiRect s = half.GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(s.x, 1280.f - 200.f + 5.f, 1e-3f);
    EXPECT_NEAR(s.y, 960.f - 150.f + 5.f, 1e-3f);
    EXPECT_NEAR(s.width, 190.f, 1e-3f);
    // The panel covers this point too, but the child lies in front of its parent and takes the
    // hit.
    EXPECT_EQ(ui.HitTest(half.GetComponent<RectTransform>()->ScreenCenter()).object, &half);
}

TEST_F(RectTree, AnchoredPositionIsTheLocalPosition) {
    GameObject& o =
        build.AddImage("Handle", canvas, RectTransformDef::At({0.5f, 0.5f}, {30.f, -40.f}, {10.f, 10.f}));
    auto* rt = o.GetComponent<RectTransform>();
    EXPECT_EQ(o.localPosition(), Vec3(30.f, -40.f, 0.f));
    // The transform and the rect share one position, so a write through either must be visible in
    // the other. A zero offset from the central anchor puts the image at {640, 360}.
    o.SetLocalPosition(Vec3(0.f));  // game code centring a handle through its transform
    EXPECT_EQ(rt->anchoredPosition(), Vec2(0.f));
    EXPECT_EQ(rt->CanvasRect().center(), Vec2(640.f, 360.f));
}

TEST_F(RectTree, SetScreenPositionPutsThePivotUnderThePoint) {
    SetScreen(800.f, 600.f);
    GameObject& panel = build.AddRect(
        "Panel", canvas, RectTransformDef::At({0.f, 0.f}, {100.f, 100.f}, {500.f, 500.f}, {0.f, 0.f}));
    GameObject& marker =
        build.AddImage("Marker", panel, RectTransformDef::At({1.f, 0.f}, {0.f, 0.f}, {40.f, 40.f}));
    auto* rt = marker.GetComponent<RectTransform>();
    // The scale is 0.625, so the point is canvas {513.6, 763.2}. The marker's anchor is the
    // panel's bottom-right corner, {600, 100}, which makes the offset {-86.4, 663.2}. The marker's
    // pivot is its centre, so ScreenCenter reads the point back.
    rt->SetScreenPosition({321.f, 123.f});
    EXPECT_NEAR(rt->ScreenCenter().x, 321.f, 1e-3f);
    EXPECT_NEAR(rt->ScreenCenter().y, 123.f, 1e-3f);
}

TEST_F(RectTree, ObjectWithoutRectTakesItsParentsRect) {
    GameObject& panel = build.AddRect(
        "Panel", canvas, RectTransformDef::At({0.f, 0.f}, {0.f, 0.f}, {200.f, 100.f}, {0.f, 0.f}));
    // This object gets no RectTransform, so the Image has to take its rect from the parent.
    GameObject& plain = world.CreateObject("Plain", &panel);
    plain.AddComponent<Image>();
    EXPECT_EQ(plain.GetComponent<Image>()->CanvasRect(), (UiRect{0.f, 0.f, 200.f, 100.f}));
}

TEST_F(RectTree, SetSizeAccountsForStretchedAnchors) {
    GameObject& bar =
        build.AddRect("Bar", canvas, {{0.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 30.f}});
    auto* rt = bar.GetComponent<RectTransform>();
    rt->SetSize({200.f, 30.f});
    EXPECT_NEAR(rt->CanvasRect().width, 200.f, 1e-3f);
    // The anchors span half of 1280, or 640 units. The size delta is the difference from that
    // span, so a width of 200 is stored as -440; storing 200 itself would make the bar 840 wide.
    EXPECT_NEAR(rt->sizeDelta().x, 200.f - 640.f, 1e-3f);
}

}  // namespace
}  // namespace tg::test

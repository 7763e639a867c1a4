// Several pointers at once: each finger is captured by what it pressed, so one can hold a button while
// another drags elsewhere; drag areas report every pointer separately.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/DragArea.h"

namespace tg::test {
namespace {

class MultiPointer : public UiTest {
  protected:
    MultiPointer() {
        // A full-screen drag area below a turn button in the bottom-left corner.
        GameObject& areaObject = build.AddDragArea("Table", canvas, RectTransformDef::Fill());
        area = areaObject.GetComponent<DragArea>();
        GameObject& b = build.AddButton("TurnLeft", canvas,
                                        RectTransformDef::At({0.f, 0.f}, {80.f, 80.f}, {120.f, 120.f}));
        button = b.GetComponent<Button>();
        button->onPress.push_back([this] { log.push_back("press"); });
        button->onRelease.push_back([this] { log.push_back("release"); });
        area->onPointerDown.push_back([this](const PointerEvent& e) { Record("down", e); });
        area->onDrag.push_back([this](const PointerEvent& e) { Record("drag", e); });
        area->onPointerUp.push_back([this](const PointerEvent& e) { Record("up", e); });
    }
    void Record(const char* what, const PointerEvent& e) {
        log.push_back(std::string(what) + " " + std::to_string(e.pointerId));
        last = e;
    }
    DragArea* area;
    Button* button;
    std::vector<std::string> log;
    PointerEvent last;
    const Vec2 buttonAt{80.f, 640.f};
};

TEST_F(MultiPointer, FingerHoldsButtonWhileAnotherDrags) {
    Down(1, buttonAt);
    Frame();
    Down(2, {700.f, 300.f});
    Move(2, {720.f, 310.f});
    Move(1, buttonAt + Vec2(3.f, 0.f));  // the holding finger wobbles: still the button's
    Move(2, {760.f, 330.f});
    Frame();
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(area->pointers(), (std::vector<int>{2}));
    Up(2, {760.f, 330.f});
    Frame();
    EXPECT_TRUE(button->pressed());
    Up(1, buttonAt);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "down 2", "drag 2", "drag 2", "up 2", "release"}));
}

TEST_F(MultiPointer, DragEventsCarryScreenAndCanvasPositions) {
    SetScreen(1024.f, 768.f);  // scale 0.8
    Down(3, {400.f, 300.f});
    Move(3, {480.f, 268.f});
    Frame();
    EXPECT_EQ(last.pointerId, 3);
    EXPECT_EQ(last.screen, Vec2(480.f, 268.f));
    EXPECT_NEAR(last.canvas.x, 600.f, 1e-3f);
    EXPECT_NEAR(last.canvas.y, (768.f - 268.f) / 0.8f, 1e-3f);
    EXPECT_EQ(last.delta, Vec2(80.f, -32.f));
    EXPECT_EQ(last.pressScreen, Vec2(400.f, 300.f));
}

TEST_F(MultiPointer, TwoFingersOnOneDragAreaAreReportedApart) {
    Down(1, {300.f, 300.f});
    Down(2, {900.f, 300.f});
    Move(2, {910.f, 300.f});
    Move(1, {290.f, 300.f});
    Up(1, {290.f, 300.f});
    ui.PushPointerCancel(2);  // a finger that goes away still reports up
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down 1", "down 2", "drag 2", "drag 1", "up 1", "up 2"}));
    EXPECT_TRUE(area->pointers().empty());
}

TEST_F(MultiPointer, PointerDownAgainWithoutUpCancelsTheFirst) {
    Down(1, buttonAt);
    Down(1, {600.f, 300.f});  // the release was lost
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "down 1"}));
    EXPECT_FALSE(button->pressed());
}

TEST_F(MultiPointer, HoverAndJunkPositionsAreIgnored) {
    Move(0, {500.f, 500.f});  // mouse moving with no button down
    Down(4, {NAN, 10.f});
    Up(5, {10.f, 10.f});
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ui.IsPointerDown(4));
}

TEST_F(MultiPointer, SceneUnloadForgetsHeldPointers) {
    Down(1, buttonAt);
    Frame();
    ui.OnSceneUnload();
    EXPECT_FALSE(ui.IsPointerDown(1));
    Up(1, buttonAt);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press"}));
}

}  // namespace
}  // namespace tg::test

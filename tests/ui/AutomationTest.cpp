// Automation actions: they act through the pointer path, so they see what a finger would, and they say
// why an action did not work.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/DragArea.h"
#include "ui/InputField.h"
#include "ui/Joystick.h"
#include "ui/Slider.h"

namespace tg::test {
namespace {

// Drives widgets by name through UiAutomation, then checks both the returned result and the state
// of the widget itself. The fixture builds its widgets anew for each test and counts the callbacks
// of the Play button, so a test can tell a reported success from an action that really arrived.
// The tests read the widgets straight after an action without running a frame themselves, so an
// action has to be complete when it returns. Error texts are compared in full, so rewording a
// message means changing the expectations here.
class Automation : public UiTest {
  protected:
    Automation() {
        GameObject& b =
            build.AddButton("Play", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 80.f}));
        play = b.GetComponent<Button>();
        play->onClick.push_back([this] { ++clicks; });
        play->onPress.push_back([this] { ++presses; });
        play->onRelease.push_back([this] { ++releases; });
        SliderDef sd;
        // Together with the default minimum this gives the range 0 to 10 that the slider range
        // error quotes.
        sd.maxValue = 10.f;
        sd.direction = SliderDirection::BottomToTop;
        slider = build
                     .AddSlider("Power", canvas,
                                RectTransformDef::At({1.f, 0.5f}, {-100.f, 0.f}, {40.f, 400.f}), sd)
                     .GetComponent<Slider>();
        // An image without any control on it, used as the target for the "has no button" and
        // "takes a drag" errors.
        build.AddImage("Decoration", canvas, RectTransformDef::At({0.f, 1.f}, {100.f, -100.f}, {50.f, 50.f}));
        stick =
            build
                .AddJoystick("Spin", canvas, RectTransformDef::At({0.f, 0.f}, {200.f, 200.f}, {200.f, 200.f}))
                .GetComponent<Joystick>();
        field = build
                    .AddInputField("Name", canvas,
                                   RectTransformDef::At({0.5f, 1.f}, {0.f, -100.f}, {400.f, 60.f}))
                    .GetComponent<InputField>();
    }
    Button* play;
    Slider* slider;
    Joystick* stick;
    InputField* field;
    int clicks = 0, presses = 0, releases = 0;
};

TEST_F(Automation, ClickPressAndReleaseUseThePointerPath) {
    EXPECT_TRUE(automation.Click("Play").ok);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(automation.Press("Play").ok);
    EXPECT_TRUE(play->pressed());
    // The refused press must not reach the button either: presses ends at 2 below, not 3.
    EXPECT_FALSE(automation.Press("Play").ok);  // already held
    EXPECT_TRUE(automation.Release("Play").ok);
    EXPECT_FALSE(play->pressed());
    // One click comes from Click and one from the Press and Release pair, because a release over
    // the held button counts as a click.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(automation.Release("Play").error, "Play is not pressed");
}

// Hiding the held button must not make Release fail with a "not shown" error, since the pointer
// still has to be lifted. The release is reported once in total, and no click follows because the
// button was no longer there to be clicked.
TEST_F(Automation, ReleaseAfterTheButtonWasHidden) {
    ASSERT_TRUE(automation.Press("Play").ok);
    play->gameObject().SetActive(false);
    EXPECT_TRUE(automation.Release("Play").ok);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 0);
}

// One row of the error table. The action receives the automation as an argument, so the lambdas
// need no captures, and the label in what tells which row failed.
struct ErrorCase {
    const char* what;
    std::function<AutomationResult(UiAutomation&)> action;
    const char* error;
};

TEST_F(Automation, ErrorsNameTheProblem) {
    GameObject& hidden =
        build.AddButton("Hidden", canvas, RectTransformDef::At({0.f, 0.f}, {0.f, 0.f}, {10.f, 10.f}));
    hidden.SetActive(false);
    // Active but placed 500 units left of the screen's corner and only 10 wide, so it gets past
    // the "not shown" check and fails on its position.
    build.AddButton("OffScreen", canvas, RectTransformDef::At({0.f, 0.f}, {-500.f, 0.f}, {10.f, 10.f}));
    const std::vector<ErrorCase> cases = {
        {"missing", [](UiAutomation& u) { return u.Click("Nope"); }, "no active object named Nope"},
        {"hidden", [](UiAutomation& u) { return u.Click("Hidden"); }, "Hidden is not shown"},
        {"no button", [](UiAutomation& u) { return u.Click("Decoration"); }, "Decoration has no button"},
        {"press without button", [](UiAutomation& u) { return u.Press("Power"); }, "Power has no button"},
        {"no slider", [](UiAutomation& u) { return u.SetSlider("Play", 1.f); }, "Play has no slider"},
        {"no joystick",
         [](UiAutomation& u) {
             return u.PushJoystick("Play", {1.f, 0.f});
         },
         "Play has no joystick"},
        {"no input field", [](UiAutomation& u) { return u.Type("Play", "x"); }, "Play has no input field"},
        {"nothing to drag",
         [](UiAutomation& u) {
             return u.Drag("Decoration", {0.f, 0.f});
         },
         "Decoration has no widget that takes a drag"},
        {"slider range", [](UiAutomation& u) { return u.SetSlider("Power", 11.f); },
         "Power takes values from 0 to 10"},
        {"off screen", [](UiAutomation& u) { return u.Click("OffScreen"); }, "OffScreen is off the screen"},
    };
    for (const ErrorCase& c : cases) {
        const AutomationResult r = c.action(automation);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
    // Several rows aim a wrong kind of action at Play; none of them may end up as a click on it.
    EXPECT_EQ(clicks, 0);
}

// Each refusal is checked twice, by its message and by the untouched state, so an action that
// reports the error but still changes the widget fails here.
TEST_F(Automation, NotInteractableReportsAndDoesNothing) {
    play->SetInteractable(false);
    EXPECT_EQ(automation.Click("Play").error, "Play is not interactable");
    EXPECT_EQ(clicks, 0);
    slider->SetInteractable(false);
    EXPECT_EQ(automation.SetSlider("Power", 5.f).error, "Power is not interactable");
    EXPECT_EQ(slider->value(), 0.f);
    field->SetInteractable(false);
    EXPECT_EQ(automation.Type("Name", "x").error, "Name is not interactable");
    EXPECT_EQ(field->text(), "");
}

TEST_F(Automation, ClickOnACoveredButtonHitsTheCover) {
    GameObject& popup = build.AddCanvas("Popup", CanvasDef{10});
    // At 300 x 300 around the same centre this covers the whole 200 x 80 Play button.
    GameObject& ok =
        build.AddButton("PopupOk", popup, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {300.f, 300.f}));
    int okClicks = 0;
    ok.GetComponent<Button>()->onClick.push_back([&] { ++okClicks; });
    const AutomationResult r = automation.Click("Play");
    // An error does not mean that nothing happened: the click is still delivered, but to the
    // widget on top.
    EXPECT_EQ(r.error, "Play is covered by PopupOk");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(okClicks, 1);  // exactly what a finger there would have done
}

// The target is given in reference units and scaled on each axis by itself. With a 1280 x 720
// reference, x becomes 640 * 1024 / 1280 = 512 and y becomes 180 * 768 / 720 = 192. The window has
// another shape than the reference, so using one factor for both axes would show.
TEST_F(Automation, DragGoesToAReferencePointOnAnyWindow) {
    SetScreen(1024.f, 768.f);
    GameObject& areaObject =
        build.AddDragArea("Table", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, -150.f}, {600.f, 200.f}));
    std::vector<PointerEvent> moves;
    // Starts outside the screen, so a pointer-up that never arrives fails the comparison below.
    Vec2 upAt{-1.f};
    auto* area = areaObject.GetComponent<DragArea>();
    area->onDrag.push_back([&](const PointerEvent& e) { moves.push_back(e); });
    area->onPointerUp.push_back([&](const PointerEvent& e) { upAt = e.screen; });
    ASSERT_TRUE(automation.Drag("Table", {640.f, 180.f}).ok);
    // The drag has to arrive in steps rather than as one jump; the exact number of steps is left
    // open.
    EXPECT_GE(moves.size(), 2u);
    EXPECT_EQ(upAt, Vec2(512.f, 192.f));  // reference (640, 180) on a 1024 x 768 window
    EXPECT_EQ(ui.ReferenceToScreen({640.f, 180.f}), Vec2(512.f, 192.f));
    EXPECT_EQ(ui.ScreenPointOf(areaObject), area->ScreenCenter());
}

TEST_F(Automation, SetSliderLandsOnTheExactValue) {
    std::vector<float> seen;
    slider->onValueChanged.push_back([&](float v) { seen.push_back(v); });
    ASSERT_TRUE(automation.SetSlider("Power", 7.3f).ok);
    // Compared without a tolerance: the value must be the very float that was asked for, not the
    // nearest one a pointer position happens to give.
    EXPECT_EQ(slider->value(), 7.3f);
    // Only a lower bound, because values passed on the way may be reported too.
    EXPECT_GE(seen.size(), 1u);
    EXPECT_FALSE(slider->dragging());
}

TEST_F(Automation, PushJoystickSteersByInput) {
    std::vector<Vec2> inputs;
    stick->onDrag.push_back([&](Vec2 in) { inputs.push_back(in); });
    ASSERT_TRUE(automation.PushJoystick("Spin", {0.5f, -0.25f}).ok);
    EXPECT_NEAR(stick->input().x, 0.5f, 1e-3f);
    EXPECT_NEAR(stick->input().y, -0.25f, 1e-3f);
    EXPECT_GE(inputs.size(), 2u);
    // The stick is 200 wide, so its radius is 100 and an input of 0.5 puts the handle at 0.5 * 100
    // = 50.
    EXPECT_NEAR(stick->handle()->anchoredPosition().x, 50.f, 0.1f);
    // An input of length 3 is limited to the rim and reads as 1. The push also has to work on a
    // stick that was already pushed by the call above.
    ASSERT_TRUE(automation.PushJoystick("Spin", {3.f, 0.f}).ok);  // beyond the rim
    EXPECT_NEAR(stick->input().x, 1.f, 1e-4f);
}

TEST_F(Automation, TypeFocusesTypesAndEnds) {
    std::vector<std::string> ends;
    field->onEndEdit.push_back([&](const std::string& t) { ends.push_back(t); });
    ASSERT_TRUE(automation.Type("Name", "Jos\xC3\xA9").ok);
    EXPECT_EQ(field->text(), "Jos\xC3\xA9");
    // Exactly one end of editing, carrying the finished text; a report for each typed piece would
    // make this list longer.
    EXPECT_EQ(ends, (std::vector<std::string>{"Jos\xC3\xA9"}));
    EXPECT_FALSE(field->focused());
}

// The first window has the shape of the 1280 x 720 reference and the second does not, so both
// plain scaling and a changed aspect ratio are covered. In the second pass the slider already
// stands at 2 and must stay there exactly.
TEST_F(Automation, ActionsWorkOnScaledWindows) {
    for (Vec2 size : {Vec2{1920.f, 1080.f}, Vec2{800.f, 600.f}}) {
        SetScreen(size.x, size.y);
        EXPECT_TRUE(automation.Click("Play").ok);
        EXPECT_TRUE(automation.SetSlider("Power", 2.f).ok);
        EXPECT_EQ(slider->value(), 2.f);
        EXPECT_TRUE(automation.PushJoystick("Spin", {0.f, 1.f}).ok);
        EXPECT_NEAR(stick->input().y, 1.f, 1e-3f);
    }
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace tg::test

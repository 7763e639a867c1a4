// Buttons: press, release and click reporting, the pressed and disabled looks, blockers, several
// pointers, and buttons hidden or changed from their own callbacks.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "runtime/Behaviour.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace tg::test {
namespace {

// Sends pointer events to a button and reads its callbacks back as words in one string, so a
// single comparison checks which of them ran, how often and in what order. The button is 200 x 80
// around the middle of the screen, which makes centre a hit and outside a miss. After single Down,
// Move or Up events the tests run a frame before they look at the log; after Tap they look at
// once. Numbers passed to Down, Move and Up identify the pointer, and much of the behaviour
// depends on which pointer holds the button.
class ButtonTest : public UiTest {
  protected:
    ButtonTest() {
        ImageDef look;
        // Not plain white, so that a tint multiplied with the image colour can be told from one
        // that replaces it.
        look.color = {0.5f, 1.f, 1.f, 1.f};
        ButtonDef def;
        def.pressedColor = {0.5f, 0.5f, 0.5f, 1.f};
        def.disabledColor = {1.f, 1.f, 1.f, 0.25f};
        object = &build.AddButton("Play", canvas,
                                  RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 80.f}), def, look);
        button = object->GetComponent<Button>();
        image = object->GetComponent<Image>();
        button->onPress.push_back([this] { log += "press "; });
        button->onRelease.push_back([this] { log += "release "; });
        button->onClick.push_back([this] { log += "click "; });
    }
    const Vec2 centre{640.f, 360.f};
    const Vec2 outside{640.f, 600.f};
    GameObject* object;
    Button* button;
    Image* image;
    std::string log;
};

TEST_F(ButtonTest, ClickIsPressThenReleaseOverTheButton) {
    Down(0, centre);
    Frame();
    EXPECT_EQ(log, "press ");
    EXPECT_TRUE(button->pressed());
    // The release is 50 and 10 away from the press but within the half size of 100 x 40, so it
    // still counts as over the button.
    Up(0, centre + Vec2(50.f, 10.f));
    Frame();
    EXPECT_EQ(log, "press release click ");
    EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonTest, ReleaseAwayFromTheButtonIsNoClick) {
    Down(1, centre);
    Move(1, outside);
    Up(1, outside);
    Frame();
    EXPECT_EQ(log, "press release ");
}

// Sliding onto the button while held must not press it, so the later release has nothing to
// report.
TEST_F(ButtonTest, PressStartedElsewhereIsNoClick) {
    Down(1, outside);
    Move(1, centre);
    Up(1, centre);
    Frame();
    EXPECT_EQ(log, "");
}

TEST_F(ButtonTest, PointerGoingAwayReleasesWithoutClick) {
    Down(2, centre);
    // Cancelling one pointer by its number and cancelling all of them must look the same to the
    // button: a release and no click.
    ui.PushPointerCancel(2);
    Frame();
    EXPECT_EQ(log, "press release ");
    Down(3, centre);
    Frame();
    ui.CancelAllPointers();
    Frame();
    EXPECT_EQ(log, "press release press release ");
}

TEST_F(ButtonTest, NotInteractableDoesNothingAndLooksDisabled) {
    button->SetInteractable(false);
    Tap(0, centre);
    EXPECT_EQ(log, "");
    // The disabled tint is multiplied per channel: alpha 1 * 0.25 = 0.25, while the white part
    // leaves the colour alone.
    EXPECT_TRUE(Near(image->displayedColor(), {0.5f, 1.f, 1.f, 0.25f}));
    button->SetInteractable(true);
    // The log shows one press only, so the tap made while disabled was dropped and not kept for
    // later.
    Tap(0, centre);
    EXPECT_EQ(log, "press release click ");
}

TEST_F(ButtonTest, PressedLookWhileHeldAndOver) {
    EXPECT_TRUE(Near(image->displayedColor(), {0.5f, 1.f, 1.f, 1.f}));
    Down(0, centre);
    Frame();
    // Look times pressed tint: 0.5 * 0.5 = 0.25 for red and 1 * 0.5 = 0.5 for green and blue.
    EXPECT_TRUE(Near(image->displayedColor(), {0.25f, 0.5f, 0.5f, 1.f}));
    // Leaving the button ends the pressed look but not the hold, which is why coming back with the
    // same pointer brings the look back.
    Move(0, outside);
    Frame();
    EXPECT_TRUE(Near(image->displayedColor(), {0.5f, 1.f, 1.f, 1.f}));
    Move(0, centre);
    Frame();
    EXPECT_TRUE(Near(image->displayedColor(), {0.25f, 0.5f, 0.5f, 1.f}));
    Up(0, centre);
    Frame();
    EXPECT_TRUE(Near(image->displayedColor(), {0.5f, 1.f, 1.f, 1.f}));
}

// The first pointer owns the press. The second one goes down and up over the button without any
// report, and only the owner's release makes the click.
TEST_F(ButtonTest, ASecondPointerNeitherPressesAgainNorReleases) {
    Down(1, centre);
    Down(2, centre);
    Up(2, centre);
    Frame();
    EXPECT_EQ(log, "press ");
    EXPECT_TRUE(button->pressed());
    Up(1, centre);
    Frame();
    EXPECT_EQ(log, "press release click ");
}

TEST_F(ButtonTest, TwoButtonsHeldByTwoFingersReleaseIndependently) {
    GameObject& other =
        build.AddButton("Left", canvas, RectTransformDef::At({0.f, 0.f}, {100.f, 100.f}, {100.f, 100.f}));
    std::string otherLog;
    other.GetComponent<Button>()->onRelease.push_back([&] { otherLog += "release "; });
    other.GetComponent<Button>()->onClick.push_back([&] { otherLog += "click "; });
    // The button is anchored 100 above the bottom edge, while screen y runs downwards: 720 - 100 =
    // 620.
    const Vec2 otherCentre{100.f, 620.f};
    Down(1, centre);
    Down(2, otherCentre);
    Up(2, otherCentre);
    Frame();
    EXPECT_EQ(otherLog, "release click ");
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(log, "press ");
    Up(1, centre);
    Frame();
    EXPECT_EQ(log, "press release click ");
}

TEST_F(ButtonTest, BlockerImageOnTopTakesThePress) {
    GameObject& blocker = build.AddImage("Blocker", canvas, RectTransformDef::Fill(),
                                         ImageDef{{0.f, 0.f, 0.f, 0.5f}, {}, 0.f, true});
    Tap(0, centre);
    EXPECT_EQ(log, "");
    // The hit test answers two questions: which object is on top, and which widget handles the
    // press. A blocker is found as the object but has no handler, so the press stops there.
    EXPECT_EQ(ui.HitTest(centre).object, &blocker);
    EXPECT_EQ(ui.HitTest(centre).handler, nullptr);

    blocker.GetComponent<Image>()->SetRaycastTarget(false);  // a tint that lets input through
    Tap(0, centre);
    EXPECT_EQ(log, "press release click ");
    log.clear();
    blocker.SetActive(false);
    // The flag is turned back on while the blocker is inactive, so only its being hidden can let
    // the tap through.
    blocker.GetComponent<Image>()->SetRaycastTarget(true);
    Tap(0, centre);  // hidden blockers block nothing
    EXPECT_EQ(log, "press release click ");
}

TEST_F(ButtonTest, ButtonBelowInAnEarlierSiblingOrLowerCanvasIsCovered) {
    GameObject& top = build.AddCanvas("Popup", CanvasDef{5});
    build.AddImage("PopupPanel", top, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {50.f, 50.f}));
    EXPECT_EQ(ui.HitTest(centre).object->name(), "PopupPanel");
    // Changing the sort order has to affect the next hit test at once; no frame runs in between.
    top.GetComponent<Canvas>()->SetSortOrder(-1);  // now below the main canvas
    EXPECT_EQ(ui.HitTest(centre).object, object);
}

// A child without a handler of its own passes the press up to its parent button. The blocker, a
// sibling of the button, has no such parent and swallows it.
TEST_F(ButtonTest, LabelAndIconPassThePressToTheButton) {
    TextDef label;
    label.text = "Play";
    build.AddText("Label", *object, RectTransformDef::Fill(), label);
    build.AddImage("Icon", *object, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {40.f, 40.f}));
    EXPECT_EQ(ui.HitTest(centre).object->name(), "Icon");
    EXPECT_EQ(ui.HitTest(centre).handler, button);
    Tap(0, centre);
    EXPECT_EQ(log, "press release click ");
}

TEST_F(ButtonTest, HiddenWhileHeldReportsReleaseAndNoClick) {
    Down(1, centre);
    Frame();
    object->SetActive(false);
    Frame();
    EXPECT_EQ(log, "press release ");
    EXPECT_FALSE(button->pressed());
    object->SetActive(true);
    // The hold ended when the button was hidden, so the late lift of the same pointer adds neither
    // a second release nor a click.
    Up(1, centre);
    Frame();
    EXPECT_EQ(log, "press release ");
}

TEST_F(ButtonTest, CallbacksMayHideDestroyOrAddCallbacks) {
    // Changes the callback list while it is being run. The callback added here must wait for the
    // next click, so "added" is missing after the first tap.
    button->onClick.push_back([this] {
        object->SetActive(false);
        button->onClick.push_back([this] { log += "added "; });
    });
    Tap(0, centre);
    EXPECT_EQ(log, "press release click ");
    object->SetActive(true);
    button->onClick.push_back([this] { world.Destroy(*object); });
    Tap(0, centre);
    // "added" appears once although this tap adds another copy, and it still runs after an earlier
    // callback in the same click has hidden the button.
    EXPECT_EQ(log, "press release click press release click added ");
    Tap(0, centre);  // gone
    EXPECT_EQ(log, "press release click press release click added ");
}

TEST_F(ButtonTest, ClickCallsABehaviourMethodWhileItExists) {
    struct Target : Behaviour {
        int hits = 0;
        Target() {
            // The name given here is what AddClickCall looks up below.
            Method("Hit", [this] { ++hits; });
        }
    };
    GameObject& host = world.CreateObject("Host");
    Target& t = host.AddComponent<Target>();
    button->AddClickCall(t, "Hit");
    Tap(0, centre);
    EXPECT_EQ(t.hits, 1);
    // Destroying the host ends the life of t, so only the tap itself is checked from here on and
    // t.hits is not read again.
    world.Destroy(host);
    Tap(0, centre);  // no crash once the behaviour is gone
}

}  // namespace
}  // namespace tg::test

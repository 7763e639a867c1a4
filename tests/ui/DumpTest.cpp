// State dumps of the widgets: one "widget" entry per object, named by its most specific widget.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Joystick.h"
#include "ui/Slider.h"

namespace tg::test {
namespace {

// Builds widgets, has them describe themselves as JSON and compares the entries. Dump hands the
// same JSON object to each component in turn, so the components of one object share a single
// "widget" entry, and what they write must not depend on which comes first. The last test asks the
// world for its sections instead, to see the state that belongs to the UI as a whole.
class DumpTest : public UiTest {
  protected:
    nlohmann::json Dump(const GameObject& o) {
        nlohmann::json e;
        for (auto& c : o.components()) c->DumpState(e);
        return e["widget"];
    }
};

TEST_F(DumpTest, ButtonEntryHasKindStateLabelColourAndRect) {
    TextDef label;
    label.text = "Play";
    GameObject& b = build.AddButton("Play", canvas,
                                    RectTransformDef::At({0.f, 1.f}, {0.f, 0.f}, {200.f, 80.f}, {0.f, 1.f}),
                                    {}, ImageDef{{1.f, 0.f, 0.f, 1.f}, {}, 0.f, true}, &label);
    b.GetComponent<Button>()->SetInteractable(false);
    const nlohmann::json w = Dump(b);
    EXPECT_EQ(w["kind"], "button");
    EXPECT_EQ(w["shown"], true);
    EXPECT_EQ(w["interactable"], false);
    EXPECT_EQ(w["text"], "Play");
    // The image is pure red, so 0.78 and the alpha of 0.5 come from the default disabled tint
    // multiplied with it.
    EXPECT_EQ(w["color"], (nlohmann::json{0.78, 0.0, 0.0, 0.5}));
    // Anchor and pivot are both the top left corner, and the dump gives that corner as 0, 0.
    EXPECT_EQ(w["rect"], (nlohmann::json{{"x", 0.0}, {"y", 0.0}, {"w", 200.0}, {"h", 80.0}}));
    b.SetActive(false);
    EXPECT_EQ(Dump(b)["shown"], false);
}

TEST_F(DumpTest, KindDoesNotDependOnComponentOrder) {
    GameObject& o = world.CreateObject("Odd", &canvas);
    // The button goes in before the transform and the image, so neither the first nor the last
    // component may simply decide the kind.
    o.AddComponent<Button>();
    o.AddComponent<RectTransform>();
    o.AddComponent<Image>();
    EXPECT_EQ(Dump(o)["kind"], "button");
    EXPECT_EQ(Dump(o)["interactable"], true);
}

TEST_F(DumpTest, SliderJoystickTextAndCanvasEntries) {
    SliderDef sd;
    // 0.5 is exact in binary, so it can be compared as JSON without a tolerance.
    sd.value = 0.5f;
    GameObject& s =
        build.AddSlider("Power", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 40.f}), sd);
    EXPECT_EQ(Dump(s)["kind"], "slider");
    EXPECT_EQ(Dump(s)["value"], 0.5);
    GameObject& j =
        build.AddJoystick("Spin", canvas, RectTransformDef::At({0.f, 0.f}, {200.f, 200.f}, {200.f, 200.f}));
    ASSERT_TRUE(automation.PushJoystick(j, {0.5f, 0.f}).ok);
    EXPECT_EQ(Dump(j)["kind"], "joystick");
    EXPECT_EQ(Dump(j)["value"], (nlohmann::json{0.5, 0.0}));
    TextDef td;
    td.text = "Hola";
    td.color = {0.f, 1.f, 0.f, 1.f};
    GameObject& t = build.AddText("Label", canvas, RectTransformDef::Fill(), td);
    EXPECT_EQ(Dump(t)["kind"], "text");
    EXPECT_EQ(Dump(t)["text"], "Hola");
    EXPECT_EQ(Dump(t)["interactable"], false);
    EXPECT_EQ(Dump(canvas)["kind"], "canvas");
}

TEST_F(DumpTest, UiSectionListsFocusAndHeldPointers) {
    GameObject& b =
        build.AddButton("Hold", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f}));
    // The pointer is left down on purpose, since only held pointers are listed; the unusual number
    // 7 shows that the dump carries the pointer's own number.
    Down(7, b.GetComponent<Button>()->ScreenCenter());
    Frame();
    nlohmann::json out;
    world.DumpSections(out);
    EXPECT_EQ(out["ui"]["pointers"], (nlohmann::json::array({{{"pointer", 7}, {"widget", "Hold"}}})));
    // Holding a button does not give it the text focus, so the entry is null.
    EXPECT_EQ(out["ui"]["focus"], nullptr);
    EXPECT_EQ(out["ui"]["scale"], 1.0);
}

}  // namespace
}  // namespace tg::test

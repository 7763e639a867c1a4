// The game-controller adapter reads an SDL controller in the common layout: checked with SDL's
// virtual joystick, attached and driven like a plugged-in controller.
#include <gtest/gtest.h>

#include "app/GamepadDevice.h"

namespace tg {
namespace {

// Polls the adapter with nothing attached, with a virtual controller at rest, with its controls
// moved, and after it has gone. A GamepadState is a snapshot, so the test polls again after each
// change. The adapter's log lines are collected to explain a failed Open or attach.
TEST(GamepadDevice, ReadsAVirtualControllerAndNoticesItsComingAndGoing) {
    std::vector<std::string> log;
    GamepadDevice device([&log](std::string_view l) { log.emplace_back(l); });
    ASSERT_TRUE(device.Open()) << (log.empty() ? "" : log.back());
    EXPECT_FALSE(device.Poll().connected);

    auto pad = device.AttachVirtual();
    ASSERT_TRUE(pad) << (log.empty() ? "" : log.back());
    GamepadState s = device.Poll();
    ASSERT_TRUE(s.connected);
    EXPECT_EQ(device.name(), "TacoGol virtual controller");
    EXPECT_EQ(s.buttons, 0u);
    EXPECT_NEAR(s.rightTrigger, 0.f, 0.01f) << "a released trigger reads 0";

    pad->SetStick(true, {-1.f, 0.5f});
    pad->SetStick(false, {0.25f, -1.f});
    pad->SetTrigger(false, 1.f);
    // In the stick and trigger calls, true selects the left side. Every control gets a value
    // unlike its counterpart's, so swapped sides would show.
    pad->SetTrigger(true, 0.5f);
    for (GamepadButton b : {GamepadButton::A, GamepadButton::Start, GamepadButton::DpadRight})
        pad->SetButton(b, true);
    s = device.Poll();
    EXPECT_NEAR(s.leftStick.x, -1.f, 0.01f);
    EXPECT_NEAR(s.leftStick.y, 0.5f, 0.01f);
    EXPECT_NEAR(s.rightStick.x, 0.25f, 0.01f);
    EXPECT_NEAR(s.rightStick.y, -1.f, 0.01f);
    EXPECT_NEAR(s.rightTrigger, 1.f, 0.01f);
    EXPECT_NEAR(s.leftTrigger, 0.5f, 0.01f);
    // Goes through every button, so a press that also reached a wrong one is caught.
    for (int b = 0; b < int(GamepadButton::Count); ++b) {
        const auto button = GamepadButton(b);
        const bool want = button == GamepadButton::A || button == GamepadButton::Start ||
                          button == GamepadButton::DpadRight;
        EXPECT_EQ(s.Held(button), want) << "button " << b;
    }

    // Destroying the handle detaches the controller; the next Poll must report it.
    pad.reset();
    EXPECT_FALSE(device.Poll().connected) << "unplugged";
}

}  // namespace
}  // namespace tg

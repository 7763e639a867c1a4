// A small interface scene for the widget tests: a world with one canvas, shortcuts to push input and
// run a frame, and one text shaper on the system fonts shared by every test (opening fontconfig once).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "text/TextShaper.h"
#include "ui/UISystem.h"
#include "ui/UiAutomation.h"
#include "ui/UiBuilder.h"

namespace tg::test {

inline TextShaper& SharedShaper() {
    // Destroyed at exit, so fontconfig's caches are released before the leak checker looks.
    static TextShaper shaper{TextShaperOptions{[](std::string_view) {}, {}}};
    return shaper;
}

inline bool Near(Color a, Color b, float eps = 1e-4f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps &&
           std::abs(a.a - b.a) < eps;
}

class UiTest : public ::testing::Test {
  protected:
    UiTest()
        : ui(world.GetSystem<UISystem>()),
          automation(UiAutomation::Of(world)),
          build(world),
          canvas(build.AddCanvas("Canvas")) {
        world.console().SetEcho(false);
        world.console().SetRecording(true);
        ui.SetTextShaper(&SharedShaper());
    }

    void SetScreen(float w, float h) { world.SetScreenSize({w, h}); }
    // One frame: queued input is dispatched at its start.
    void Frame() { world.Advance(0.02); }
    void Down(int id, Vec2 p) { ui.PushPointerDown(id, p); }
    void Move(int id, Vec2 p) { ui.PushPointerMove(id, p); }
    void Up(int id, Vec2 p) { ui.PushPointerUp(id, p); }
    void Tap(int id, Vec2 p) {
        Down(id, p);
        Up(id, p);
        Frame();
    }

    World world;
    UISystem& ui;
    UiAutomation& automation;
    UiBuilder build;
    GameObject& canvas;
};

}  // namespace tg::test

// The one game clock. Physics runs at a fixed step of 0.02 s; frames run at the display rate in a
// window and as fast as possible headless, where every frame is exactly one fixed step, so game time
// never depends on the wall clock and a run is repeatable.
#pragma once

#include <cstdint>

namespace tg {

struct GameClock {
    static constexpr double kFixedStep = 0.02;  // seconds of game time per physics step

    double time = 0.0;       // game seconds since the world began, at the current frame
    double matchTime = 0.0;  // game seconds the match has run: stands still while the world is paused
    double fixedTime = 0.0;  // game seconds of the last physics step
    float deltaTime = 0.f;   // seconds of the current frame
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
};

}  // namespace tg

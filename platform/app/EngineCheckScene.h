// The engine's own check scene (build index 100, not shown to players): a walled table with fifteen
// balls rolling and two goal triggers, used by the engine's end-to-end test and its benchmark.
#pragma once

namespace tg {

class World;

inline constexpr int kEngineCheckScene = 100;

void RegisterEngineCheckScene(World& world);

}  // namespace tg

// The game's content: every scene by build index and every template. Defined by the game (scenes/);
// the engine's program only calls it.
#pragma once

namespace tg {
class World;
}

void RegisterGameContent(tg::World& world);

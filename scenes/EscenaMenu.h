// Scene 0: the main menu. Its panels (children of "Canvas", in order): the main panel, the set-up panels
// of the local and single-player modes, the coin toss, the language chooser and the outside links. The
// panel texts come from assets/lang/ (one file per language). Registering the scene also registers the
// game-controller template the menu creates when none exists.
#pragma once

namespace tg {
class World;
}

inline constexpr int kEscenaMenu = 0;

void RegistrarEscenaMenu(tg::World& world);

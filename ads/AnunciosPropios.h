// The game's own advertisements: the cards the advertising service shows on the desktop promote the
// game's modes (local match, single player, online), in the language of the match messages.
#pragma once

namespace tg {
class World;
}

// Gives the advertising service the game's cards in the current message language (Spanish, Portuguese or
// English; read each time, so a language change in the menu applies to the next call).
void InstalarAnunciosPropios(tg::World& world);

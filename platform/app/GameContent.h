// The game's content: every scene by build index and every template. Defined by the game (scenes/);
// the engine's program only calls it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tg {
class World;
}

void RegisterGameContent(tg::World& world);

// The --lang option's word as the game reads it (tg::LanguageFn): the value to store under "Idioma"
// for one of the interface languages' stored values, codes or own names; nothing, with the list of
// those words in `accepted`, for anything else.
std::optional<std::string> GameLanguage(std::string_view word, std::string& accepted);

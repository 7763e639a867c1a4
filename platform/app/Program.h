// The tacogol program: options, settings, preferences, the world, and the run loop (headless on the
// virtual clock, or in a window at the display rate), optionally driven by an automation script.
//
//   tacogol [--headless] [--script FILE] [--scene N] [--seed N] [--prefs FILE] [--settings FILE]
//           [--lang LANGUAGE] [--width W] [--height H] [--server HOST:PORT] [--time-scale N]
//   tacogol --version | --help
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tg {

class World;

// Registers the game's scenes and templates with the world.
using ContentFn = void (*)(World&);

// The game's reading of the --lang option: the value to store under "Idioma" for what was written, or
// nothing, with `accepted` set to a list of the words it takes. Without one, --lang stores its value as
// it is.
using LanguageFn = std::optional<std::string> (*)(std::string_view word, std::string& accepted);

// Exit codes: 0 done; 1 a script command failed; 2 bad options or script; 3 no display; 4 the game's
// data folder is missing (DataFolder.h); 130 or 143 ended by SIGINT or SIGTERM.
int RunProgram(int argc, char** argv, ContentFn registerContent, LanguageFn language = nullptr);

}  // namespace tg

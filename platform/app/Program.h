// The tacogol program: options, settings, preferences, the world, and the run loop (headless on the
// virtual clock, or in a window at the display rate), optionally driven by an automation script.
//
//   tacogol [--headless] [--script FILE] [--scene N] [--seed N] [--prefs FILE] [--settings FILE]
//           [--lang VALUE] [--width W] [--height H] [--server HOST:PORT] [--time-scale N]
//   tacogol --version | --help
#pragma once

#include "net/EmbeddedService.h"

namespace tg {

class World;

// Registers the game's scenes and templates with the world.
using ContentFn = void (*)(World&);

// Exit codes: 0 done; 1 a script command failed; 2 bad options or script; 3 no display; 4 the game's
// data folder is missing (DataFolder.h); 130 or 143 ended by SIGINT or SIGTERM. The program's network
// client starts the room service in the process with `startEmbedded` when nothing answers on loopback.
int RunProgram(int argc, char** argv, ContentFn registerContent,
               net::StartEmbeddedService startEmbedded = {});

}  // namespace tg

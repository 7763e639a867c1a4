// Per-user base folders of the freedesktop layout. Internal to the prefs module.
#pragma once

#include <filesystem>

namespace tg {

// $XDG_DATA_HOME, else ~/.local/share. Empty when no home folder can be found.
std::filesystem::path XdgDataHome();
// $XDG_CONFIG_HOME, else ~/.config. Empty when no home folder can be found.
std::filesystem::path XdgConfigHome();

}  // namespace tg

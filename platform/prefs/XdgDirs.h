// Base folders of the freedesktop layout: the per-user ones and the system's data search path.
#pragma once

#include <filesystem>
#include <vector>

namespace tg {

// $XDG_DATA_HOME, else ~/.local/share. Empty when no home folder can be found.
std::filesystem::path XdgDataHome();
// $XDG_CONFIG_HOME, else ~/.config. Empty when no home folder can be found.
std::filesystem::path XdgConfigHome();
// $XDG_STATE_HOME, else ~/.local/state. Empty when no home folder can be found.
std::filesystem::path XdgStateHome();
// The absolute entries of $XDG_DATA_DIRS in order, else /usr/local/share and /usr/share.
std::vector<std::filesystem::path> XdgDataDirs();

}  // namespace tg

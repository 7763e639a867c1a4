// Opens an address in the system's browser (or store application) through SDL.
#pragma once

#include <string_view>

namespace tg {

// Only ever called with addresses that passed Settings::IsWebLink.
bool OpenWebLink(std::string_view url);

}  // namespace tg

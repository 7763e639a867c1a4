// The desktop's own services through SDL: opening an address in the system's browser (or store
// application), and the clipboard.
#pragma once

#include <string_view>

namespace tg {

// Only ever called with addresses that passed Settings::IsWebLink.
bool OpenWebLink(std::string_view url);

// Puts text on the system's clipboard.
bool WriteClipboard(std::string_view text);

}  // namespace tg

/*
 * Hands links and clipboard text to SDL, whose 0 becomes true.
 */
#include "LinkOpener.h"

#include <SDL.h>

#include <string>

namespace tg {

// The copy supplies the terminating null a view may lack.
bool OpenWebLink(std::string_view url) {
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

bool WriteClipboard(std::string_view text) {
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

}  // namespace tg

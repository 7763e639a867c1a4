/*
 * Hands an address to SDL, copied because SDL needs a null-terminated string.
 */
#include "LinkOpener.h"

#include <SDL.h>

#include <string>

namespace tg {

bool OpenWebLink(std::string_view url) {
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

}  // namespace tg

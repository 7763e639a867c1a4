// UTF-8 checks for text that one player sends and others see (nicknames, room names, string arguments).
#pragma once

#include <cstddef>
#include <string_view>

namespace tg::net {

// True when `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// True when `text` is valid UTF-8 of at most `maxBytes` bytes.
inline bool IsBoundedUtf8(std::string_view text, size_t maxBytes) {
    return text.size() <= maxBytes && IsValidUtf8(text);
}

}  // namespace tg::net

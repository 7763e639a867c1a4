/*
 * Walks UTF-8 text one codepoint at a time for counting, filtering and cutting. Decode returns 0
 * for an invalid sequence; the forward walkers then step a single byte, so bad input cannot stall
 * them.
 */
#include "src/Utf8Edit.h"

#include <cstdint>

namespace tg::ui {

namespace {

// Length of the valid sequence starting at `i` and its codepoint; 0 when invalid.
size_t Decode(std::string_view s, size_t i, char32_t& cp) {
    const auto b0 = uint8_t(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = uint8_t(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 would assemble to 0, below the two-byte minimum of 0x80, and is refused here.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

size_t CountCodepoints(std::string_view utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); ++n) {
        char32_t cp;
        const size_t len = Decode(utf8, i, cp);
        i += len ? len : 1;
    }
    return n;
}

std::string CleanSingleLine(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        const size_t len = Decode(utf8, i, cp);
        if (len == 0) {
            ++i;
            continue;
        }
        if (!IsControl(cp)) out.append(utf8.substr(i, len));
        i += len;
    }
    return out;
}

std::string_view FirstCodepoints(std::string_view utf8, size_t codepoints) {
    size_t i = 0;
    for (size_t n = 0; n < codepoints && i < utf8.size(); ++n) {
        char32_t cp;
        const size_t len = Decode(utf8, i, cp);
        i += len ? len : 1;
    }
    return utf8.substr(0, i);
}

bool PopCodepoint(std::string& utf8) {
    if (utf8.empty()) return false;
    size_t start = utf8.size() - 1;
    // Step back over continuation bytes, at most three.
    while (start > 0 && utf8.size() - start < 4 && (uint8_t(utf8[start]) & 0xC0) == 0x80) --start;
    char32_t cp;
    // For C3 A9 the start moves back to C3, Decode returns 2 and both bytes go. For "a" followed
    // by a lone A9 it moves back to "a", Decode returns 1 instead of 2, and only the A9 is
    // dropped.
    if (Decode(utf8, start, cp) != utf8.size() - start) start = utf8.size() - 1;  // stray byte: drop one
    utf8.erase(start);
    return true;
}

}  // namespace tg::ui

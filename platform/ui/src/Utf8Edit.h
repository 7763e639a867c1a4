// UTF-8 editing for single-line text entry (private to the module). Codepoints are decoded strictly:
// overlong forms, surrogates, values above U+10FFFF and truncated sequences are invalid.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tg::ui {

// Number of codepoints in valid UTF-8 (each invalid byte counts as one).
size_t CountCodepoints(std::string_view utf8);
// `utf8` without invalid bytes and without control characters (C0, DEL, C1, line and paragraph
// separators), so it can go on one line.
std::string CleanSingleLine(std::string_view utf8);
// The first `codepoints` codepoints of valid UTF-8.
std::string_view FirstCodepoints(std::string_view utf8, size_t codepoints);
// Removes the last codepoint of valid UTF-8; false when the string is empty.
bool PopCodepoint(std::string& utf8);

}  // namespace tg::ui

// How a piece of UI text is drawn: pixel size (the em size in pixels), weight, optional wrap width and the
// alignment of wrapped lines. The same style always gives the same bitmap, so it belongs in cache keys.
#pragma once

#include <cstdint>

namespace tg {

enum class FontWeight : uint8_t { Regular, Bold };

// Alignment of the lines of a multi-line label inside the bitmap. Start is left for left-to-right
// paragraphs and right for right-to-left ones (Arabic, Persian).
enum class TextAlign : uint8_t { Start, Center, End };

struct TextStyle {
    int pixelSize = 16;  // clamped to [1, 512]
    FontWeight weight = FontWeight::Regular;
    int wrapWidth = 0;  // pixels; 0 = one line per '\n', no wrapping
    TextAlign align = TextAlign::Start;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace tg

// A rendered piece of text: RGBA8, rows top to bottom, no padding between rows. Glyphs are white
// (R = G = B = 255) with coverage in alpha, not premultiplied, so the caller tints by multiplying.
#pragma once

#include <cstdint>
#include <vector>

namespace tg {

struct TextBitmap {
    int width = 0;
    int height = 0;
    int baseline = 0;  // pixels from the top to the baseline of the first line
    int lines = 0;
    int inkTop = 0;             // first row with any coverage (for centring the visible ink); 0 when blank
    int inkBottom = 0;          // one past the last row with coverage; 0 when blank
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t AlphaAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3];
    }
    size_t ByteSize() const { return rgba.size(); }
};

}  // namespace tg

// The size a piece of text takes, without its pixels. Equal to the size of the bitmap Render would make.
#pragma once

namespace tg {

struct TextMetrics {
    int width = 0;     // pixels
    int height = 0;    // pixels, all lines
    int baseline = 0;  // pixels from the top to the baseline of the first line
    int lines = 0;     // 0 for empty text
};

}  // namespace tg

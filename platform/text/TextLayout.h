// Where the shaper put the pieces of a text: lines top to bottom, and in each line the runs in visual order
// (left to right on screen). A run is a stretch of one script, one font and one direction, shaped by
// HarfBuzz in one call. Useful for layout code and for checking bidirectional ordering.
#pragma once

#include <string>
#include <vector>

#include "text/Script.h"

namespace tg {

struct TextLayout {
    struct Run {
        std::string utf8;  // the run's characters in logical (reading) order
        Script script = Script::Common;
        FontGroup font = FontGroup::Latin;
        TextDirection direction = TextDirection::LeftToRight;
        int level = 0;  // bidi embedding level: even = left to right
        int x = 0;      // left edge inside the line, pixels
        int width = 0;
    };
    struct Line {
        std::vector<Run> runs;  // visual order
        int x = 0;              // left edge inside the bitmap (alignment applied)
        int y = 0;              // top edge inside the bitmap
        int width = 0;
        int height = 0;
        int baseline = 0;  // from the line's top
    };

    TextDirection direction = TextDirection::LeftToRight;  // paragraph direction
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
};

}  // namespace tg

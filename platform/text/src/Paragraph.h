// Splits one line of text into runs (same bidi level, font group and script) and orders them for display.
// A small subset of the Unicode bidi algorithm, enough for UI strings: one paragraph direction, Arabic or
// Latin words, numbers (with separators like "12:30" and terminators like "50%") kept left to right,
// neutrals taking the direction of their surroundings, and the usual reversal of runs by level.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "text/Script.h"

namespace tg::textdetail {

struct LogicalRun {
    size_t begin = 0;  // code point indices into the line, [begin, end)
    size_t end = 0;
    int level = 0;
    FontGroup group = FontGroup::Latin;
    Script script = Script::Common;  // first strong script in the run (Common if none)
    uint32_t hbScript = 0;           // HarfBuzz tag of that script, 0 if none
};

class Paragraph {
  public:
    // Direction of the first strong character; left to right when there is none.
    static TextDirection BaseDirection(std::u32string_view text);

    // Does the font of this group have a glyph for this code point?
    using CoverageFn = std::function<bool(FontGroup, char32_t)>;

    // Runs of `line` in logical order.
    static std::vector<LogicalRun> Split(std::u32string_view line, TextDirection base, FontGroup cjkGroup,
                                         FontGroup primaryGroup, const CoverageFn& covers);

    // Reorders logical runs into visual (left to right on screen) order.
    static void ReorderVisual(std::vector<LogicalRun>& runs);
};

}  // namespace tg::textdetail

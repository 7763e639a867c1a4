// Per-character facts the shaper needs: script (for fonts and HarfBuzz) and a coarse bidi class.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/Script.h"

namespace tg::textdetail {

enum class BidiClass : uint8_t {
    Left,     // strong left to right
    Right,    // strong right to left (Arabic letters, Hebrew, ...)
    Number,   // decimal digits of any script: always laid out left to right
    Neutral,  // spaces, punctuation, symbols: take the direction of their surroundings
    Attach,   // combining marks, ZWJ/ZWNJ, variation selectors: stay with the previous character
};

struct CharClass {
    Script script = Script::Common;  // Common for neutrals, ASCII digits and marks without a script
    BidiClass bidi = BidiClass::Neutral;
    uint32_t hbScript = 0;  // HarfBuzz script tag ('Latn', 'Arab', ...), 0 when Common
};

CharClass Classify(char32_t cp);

// Separators that join two numbers into one ("12:30", "3.5", "1,000") and terminators that belong to a
// number ("50%", "$5", "+3").
bool IsNumberSeparator(char32_t cp);
bool IsNumberTerminator(char32_t cp);

bool IsCjkBreakable(char32_t cp);   // a line may break before or after it
bool IsNoBreakBefore(char32_t cp);  // closing punctuation, small kana: never starts a line
bool IsNoBreakAfter(char32_t cp);   // opening brackets: never ends a line
bool IsBreakSpace(char32_t cp);

}  // namespace tg::textdetail

namespace tg::textdetail {

// The CJK font for a whole string: Korean if it has Hangul, Japanese if it has kana, else Chinese.
FontGroup CjkGroupOf(std::u32string_view text);
FontGroup GroupForScript(Script script, FontGroup cjkGroup);

}  // namespace tg::textdetail

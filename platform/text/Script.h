// Which writing system a piece of text is in, decided from its characters. The shaper uses it to pick a
// font, the HarfBuzz script and the paragraph direction per string (the UI language is not consulted).
#pragma once

#include <cstdint>
#include <string_view>

namespace tg {

enum class Script : uint8_t {
    Common,  // digits, punctuation, spaces, symbols, combining marks: take the script of their neighbours
    Latin,
    Greek,
    Cyrillic,
    Arabic,  // Arabic and Persian
    Devanagari,
    Han,
    Hiragana,
    Katakana,
    Hangul,
    OtherLeftToRight,
    OtherRightToLeft,  // Hebrew, Syriac, Thaana, N'Ko: drawn right to left with the fallback font
};

enum class TextDirection : uint8_t { LeftToRight, RightToLeft };

// The font family a run is drawn with. Han characters take the Japanese or Korean CJK font when the same
// string has kana or Hangul, so a Japanese label keeps Japanese glyph forms.
enum class FontGroup : uint8_t { Latin, Arabic, Devanagari, ChineseSimplified, Japanese, Korean };

struct ScriptInfo {
    Script script = Script::Common;                        // most frequent strong script; ties: first seen
    TextDirection direction = TextDirection::LeftToRight;  // from the first strong character
    FontGroup font = FontGroup::Latin;                     // font group of `script`
};

// Script of one code point (Unicode Scripts property, folded to the values above).
Script ScriptOf(char32_t codePoint);

// Script, paragraph direction and font group of a UTF-8 string. Invalid bytes count as Common.
ScriptInfo DetectScript(std::string_view utf8);

const char* ScriptName(Script script);
const char* FontGroupName(FontGroup group);

}  // namespace tg

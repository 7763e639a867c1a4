/*
 * Classifies text by writing system so that a caller can choose a font group and paragraph
 * direction. A UTF-8 string is decoded once, then a single pass over its strong characters fixes
 * the direction and tallies each script, and a second pass over the tallies picks the winner. The
 * font group comes last because it needs both the winning script and the whole text. Nothing is
 * kept between calls.
 */
#include "text/Script.h"

#include <array>

#include "src/CharClass.h"
#include "src/Utf8.h"

namespace tg {

using textdetail::BidiClass;

Script ScriptOf(char32_t codePoint) {
    return textdetail::Classify(codePoint).script;
}

ScriptInfo DetectScript(std::string_view utf8) {
    const std::u32string text = textdetail::DecodeUtf8(utf8);
    ScriptInfo info;
    bool haveDirection = false;
    // The array size follows from the last enumerator, so a script added after OtherRightToLeft
    // must take its place here.
    constexpr size_t kScripts = size_t(Script::OtherRightToLeft) + 1;
    std::array<int, kScripts> count{};
    std::array<size_t, kScripts> first{};
    first.fill(SIZE_MAX);
    for (size_t i = 0; i < text.size(); ++i) {
        const textdetail::CharClass c = textdetail::Classify(text[i]);
        if (c.bidi != BidiClass::Left && c.bidi != BidiClass::Right) continue;
        if (!haveDirection) {
            info.direction =
                c.bidi == BidiClass::Right ? TextDirection::RightToLeft : TextDirection::LeftToRight;
            haveDirection = true;
        }
        // These marks may set the direction above, but they carry no script and so get no vote.
        if (c.script == Script::Common) continue;  // LRM / RLM
        const size_t k = size_t(c.script);
        ++count[k];
        if (first[k] == SIZE_MAX) first[k] = i;
    }
    // Starts at 1 to skip Common. For one Cyrillic letter followed by one Latin letter, Latin is
    // taken first, then Cyrillic replaces it because the counts are equal and its first index, 0,
    // is lower than 1. With no strong characters the script stays Common.
    for (size_t k = 1; k < kScripts; ++k) {
        if (count[k] == 0) continue;
        const size_t best = size_t(info.script);
        if (info.script == Script::Common || count[k] > count[best] ||
            (count[k] == count[best] && first[k] < first[best])) {
            info.script = Script(k);
        }
    }
    info.font = textdetail::GroupForScript(info.script, textdetail::CjkGroupOf(text));
    return info;
}

const char* ScriptName(Script script) {
    switch (script) {
        case Script::Common:
            return "Common";
        case Script::Latin:
            return "Latin";
        case Script::Greek:
            return "Greek";
        case Script::Cyrillic:
            return "Cyrillic";
        case Script::Arabic:
            return "Arabic";
        case Script::Devanagari:
            return "Devanagari";
        case Script::Han:
            return "Han";
        case Script::Hiragana:
            return "Hiragana";
        case Script::Katakana:
            return "Katakana";
        case Script::Hangul:
            return "Hangul";
        case Script::OtherLeftToRight:
            return "OtherLeftToRight";
        case Script::OtherRightToLeft:
            return "OtherRightToLeft";
    }
    return "?";
}

const char* FontGroupName(FontGroup group) {
    switch (group) {
        case FontGroup::Latin:
            return "Latin";
        case FontGroup::Arabic:
            return "Arabic";
        case FontGroup::Devanagari:
            return "Devanagari";
        case FontGroup::ChineseSimplified:
            return "ChineseSimplified";
        case FontGroup::Japanese:
            return "Japanese";
        case FontGroup::Korean:
            return "Korean";
    }
    return "?";
}

}  // namespace tg

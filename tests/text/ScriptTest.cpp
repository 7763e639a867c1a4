/*
 * Checks how text is classified before it is shaped, first as whole strings and then as single
 * code points. The string cases run through two parameterised suites: the shared language samples,
 * and a table of mixed, empty and broken input. Each compares the script, direction and font group
 * that DetectScript returns with those of its row, because the three are decided separately and
 * can disagree. The last test pins down ScriptOf for single code points.
 */
#include <gtest/gtest.h>

#include "Samples.h"
#include "text/Script.h"

namespace tg {
namespace {

class LanguageScriptTest : public ::testing::TestWithParam<test::LanguageSample> {};

TEST_P(LanguageScriptTest, DetectsScriptDirectionAndFont) {
    const test::LanguageSample& s = GetParam();
    const ScriptInfo info = DetectScript(s.text);
    EXPECT_EQ(info.script, s.script) << s.language << " got " << ScriptName(info.script);
    EXPECT_EQ(info.direction, s.direction) << s.language;
    EXPECT_EQ(info.font, s.font) << s.language << " got " << FontGroupName(info.font);
}

// The lambda names each case after its language, so a failure can be found and filtered by name
// instead of by index.
INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageScriptTest, ::testing::ValuesIn(test::kLanguageSamples),
                         [](const auto& info) { return std::string(info.param.language); });

// Same expectations as a LanguageSample, but the name describes the situation under test and must
// also be a valid, unique test name.
struct DetectCase {
    const char* name;
    std::string_view text;
    Script script;
    TextDirection direction;
    FontGroup font;
};

class DetectScriptTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectScriptTest, Detects) {
    const DetectCase& c = GetParam();
    const ScriptInfo info = DetectScript(c.text);
    EXPECT_EQ(info.script, c.script) << ScriptName(info.script);
    EXPECT_EQ(info.direction, c.direction);
    EXPECT_EQ(info.font, c.font) << FontGroupName(info.font);
}

// LatinThenArabic shows the two rules apart: the first strong letter is the A of Ali, so the
// direction is left to right, while ten Arabic letters against three Latin ones make the script
// Arabic. In HangulWithHan five Hangul syllables outweigh two Han characters. Digits are not
// strong, so "3" leaves the direction to the Arabic after it, and a right-to-left mark turns the
// direction although the script stays Common.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectScriptTest,
    ::testing::Values(
        DetectCase{"Empty", "", Script::Common, test::kLtr, FontGroup::Latin},
        DetectCase{"DigitsOnly", "12:30", Script::Common, test::kLtr, FontGroup::Latin},
        DetectCase{"Greek", "Γκολ!", Script::Greek, test::kLtr, FontGroup::Latin},
        // Direction comes from the first strong character, the script from the majority.
        DetectCase{"ArabicWithLatinName", "هدف رائع Ali", Script::Arabic, test::kRtl, FontGroup::Arabic},
        DetectCase{"LatinThenArabic", "Ali هدف رائع جدا", Script::Arabic, test::kLtr, FontGroup::Arabic},
        DetectCase{"LeadingDigitsArabic", "3 أهداف", Script::Arabic, test::kRtl, FontGroup::Arabic},
        DetectCase{"KanaOnly", "ゲーム", Script::Katakana, test::kLtr, FontGroup::Japanese},
        DetectCase{"HangulWithHan", "韓國 한국어 문장", Script::Hangul, test::kLtr, FontGroup::Korean},
        DetectCase{"Hebrew", "שלום", Script::OtherRightToLeft, test::kRtl, FontGroup::Latin},
        DetectCase{"InvalidUtf8", "\xff\xfe\xc3", Script::Common, test::kLtr, FontGroup::Latin},
        DetectCase{"RightToLeftMark", "\u200F123", Script::Common, test::kRtl, FontGroup::Latin}),
    [](const auto& info) { return std::string(info.param.name); });

// Punctuation, digits and spaces are Common so that they do not count towards a script; the danda
// belongs here too, as several Indic scripts share it.
TEST(ScriptOfTest, ClassifiesCodePoints) {
    struct Case {
        char32_t cp;
        Script script;
    };
    const Case cases[] = {
        {U'a', Script::Latin},
        {U'\u00E9', Script::Latin},
        {U'\u0416', Script::Cyrillic},
        {U'\u03A9', Script::Greek},
        {U'\u0628', Script::Arabic},
        {U'\u06AF', Script::Arabic},
        {U'\u0915', Script::Devanagari},
        {U'\u4E2D', Script::Han},
        {U'\u3042', Script::Hiragana},
        {U'\u30AB', Script::Katakana},
        {U'\uAC00', Script::Hangul},
        {U'1', Script::Common},
        {U' ', Script::Common},
        {U'!', Script::Common},
        {U'\u0964', Script::Common},  // danda
        {U'\u05D0', Script::OtherRightToLeft},
        {U'\u0E01', Script::OtherLeftToRight},  // Thai
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptOf(c.cp), c.script) << std::hex << uint32_t(c.cp);
}

}  // namespace
}  // namespace tg

/*
 * Checks shaping, layout, wrapping, fitting and drawing against the installed system fonts. Exact
 * pixels depend on those fonts, so the tests compare results with each other: measured against
 * drawn size, joined against separated letters, bold against regular, one size against the next.
 * Most of them use one shared shaper, and one test compares it with a fresh shaper to show that
 * earlier use leaves no trace. The layout tests look at runs and lines directly, where visual
 * order and alignment can be seen without reading pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "Samples.h"
#include "TextTestSupport.h"
#include "text/TextShaper.h"

namespace tg {
namespace {

using test::InkColumnRuns;
using test::InkSum;
using test::SystemShaper;

// The third field is the wrap width; 0 leaves lines unbroken.
constexpr TextStyle kStyle32{32, FontWeight::Regular, 0, TextAlign::Start};

TEST(TextShaperTest, FindsTheSystemFonts) {
    EXPECT_TRUE(SystemShaper().HasFonts());
}

// Every language renders something, in the font of its script, and measuring agrees with rendering.
class LanguageRenderTest : public ::testing::TestWithParam<test::LanguageSample> {};

TEST_P(LanguageRenderTest, RendersInkWithTheScriptsFont) {
    const test::LanguageSample& s = GetParam();
    TextShaper& shaper = SystemShaper();
    const TextBitmap bmp = shaper.Render(s.text, kStyle32);
    ASSERT_FALSE(bmp.empty()) << s.language;
    ASSERT_EQ(bmp.rgba.size(), size_t(bmp.width) * size_t(bmp.height) * 4);
    EXPECT_GT(InkSum(bmp), 1000) << s.language;
    // Rows count downwards, so ink must begin above the baseline. It may end up to 7 pixels short
    // of it, for scripts whose letters do not all reach down to the baseline.
    EXPECT_LT(bmp.inkTop, bmp.baseline);
    EXPECT_GT(bmp.inkBottom, bmp.baseline - 8);

    const TextMetrics m = shaper.Measure(s.text, kStyle32);
    EXPECT_EQ(m.width, bmp.width);
    EXPECT_EQ(m.height, bmp.height);
    EXPECT_EQ(m.baseline, bmp.baseline);

    const TextLayout layout = shaper.Layout(s.text, kStyle32);
    EXPECT_EQ(layout.direction, s.direction) << s.language;
    // One run in the expected font is enough, as spaces, digits and punctuation may be drawn from
    // another one.
    bool usesScriptFont = false;
    for (const TextLayout::Run& run : layout.lines.at(0).runs) usesScriptFont |= run.font == s.font;
    EXPECT_TRUE(usesScriptFont) << s.language;
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageRenderTest, ::testing::ValuesIn(test::kLanguageSamples),
                         [](const auto& info) { return std::string(info.param.language); });

// Shaping observables: joined Arabic and Devanagari conjuncts are narrower than the same letters kept
// apart with a zero-width non-joiner; joined Arabic also has fewer separate stretches of ink (Devanagari
// letters touch through their headline either way).
struct ShapingCase {
    const char* name;
    std::string_view shaped;
    std::string_view apart;
    bool joins;          // fewer ink stretches when shaped
    // False for Marhaba because its second letter does not join to the one after it, so even the
    // shaped word falls into separate parts.
    bool singleStretch;  // exactly one stretch when shaped
};

class ShapingTest : public ::testing::TestWithParam<ShapingCase> {};

TEST_P(ShapingTest, ShapedFormIsNarrowerThanSeparateLetters) {
    const ShapingCase& c = GetParam();
    const TextBitmap shaped = SystemShaper().Render(c.shaped, kStyle32);
    const TextBitmap apart = SystemShaper().Render(c.apart, kStyle32);
    ASSERT_FALSE(shaped.empty());
    ASSERT_FALSE(apart.empty());
    EXPECT_LT(shaped.width, apart.width);
    // The Devanagari case sets neither flag and is judged by its width alone.
    if (c.joins) {
        EXPECT_LT(InkColumnRuns(shaped), InkColumnRuns(apart));
    }
    if (c.singleStretch) {
        EXPECT_EQ(InkColumnRuns(shaped), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ShapingTest,
    ::testing::Values(ShapingCase{"LamAlefLigature", "لا", "ل\u200Cا", true, true},
                      ShapingCase{"ArabicWord", "بيت", "ب\u200Cي\u200Cت", true, true},
                      ShapingCase{"Marhaba", "مرحبا", "م\u200Cر\u200Cح\u200Cب\u200Cا", true, false},
                      ShapingCase{"PersianWord", "بیشتر", "ب\u200Cی\u200Cش\u200Cت\u200Cر", true, false},
                      ShapingCase{"DevanagariConjunct", "क्ष", "क्\u200Cष", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Bidi: runs come out in visual order for the paragraph direction. Where a run boundary falls depends on
// which font has a glyph (brackets may come from the Latin font), so neighbouring runs at the same level
// are merged back into reading order before comparing, and surrounding spaces are trimmed.
std::vector<std::string> VisualPieces(const TextLayout::Line& line) {
    // Text with its bidi level: even levels read left to right, odd ones right to left.
    std::vector<std::pair<std::string, int>> pieces;
    for (const TextLayout::Run& run : line.runs) {
        // Only neighbours at the same level merge. In "Jugador: محمد (3)" the 3 has a higher level
        // than the Arabic around it, so the closing bracket to its left stays a piece of its own,
        // while the opening bracket to its right joins the name as "محمد (".
        if (!pieces.empty() && pieces.back().second == run.level) {
            std::string& text = pieces.back().first;
            text = run.level % 2 ? run.utf8 + text : text + run.utf8;  // visual right = earlier in RTL
        } else {
            pieces.emplace_back(run.utf8, run.level);
        }
    }
    std::vector<std::string> out;
    for (auto& [text, level] : pieces) {
        const size_t b = text.find_first_not_of(' ');
        // A piece made of spaces alone says nothing about the order and is dropped.
        if (b == std::string::npos) continue;
        // For " Ali" b is 1 and the last non-space is at 3, so 3 - 1 + 1 = 3 bytes are kept.
        // Searching by byte works in UTF-8, where a space byte cannot be part of a longer
        // character.
        out.push_back(text.substr(b, text.find_last_not_of(' ') - b + 1));
    }
    return out;
}

TEST(TextLayoutTest, OrdersMixedRunsVisually) {
    struct Case {
        const char* name;
        std::string_view text;
        TextDirection paragraph;
        std::vector<std::string> visual;  // left to right on screen, each piece in reading order
    };
    // Scores and times must stay in one piece and keep their own order inside Arabic text. In the
    // last case the final "!" follows the paragraph direction and stands at the far right, while
    // the space between the two Arabic words stays with them.
    const Case cases[] = {
        {"ArabicThenLatinName", "مرحبا Ali", test::kRtl, {"Ali", "مرحبا"}},
        {"ArabicScore", "النتيجة 2-1", test::kRtl, {"2-1", "النتيجة"}},
        {"ArabicTime", "الساعة 12:30", test::kRtl, {"12:30", "الساعة"}},
        {"LatinThenArabicName", "Jugador: محمد", test::kLtr, {"Jugador:", "محمد"}},
        {"LatinArabicLatin", "A محمد B", test::kLtr, {"A", "محمد", "B"}},
        // Shown as "Jugador: (3) محمد": the brackets are right-to-left runs, drawn mirrored.
        {"BracketedNumberAfterArabic", "Jugador: محمد (3)", test::kLtr, {"Jugador:", ")", "3", "محمد ("}},
        {"BracketedLatinInArabic", "الفريق (Azul) فاز", test::kRtl, {") فاز", "Azul", "الفريق ("}},
        {"TwoArabicWordsInLatin", "Hi محمد علي!", test::kLtr, {"Hi", "محمد علي", "!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout = SystemShaper().Layout(c.text, kStyle32);
        EXPECT_EQ(layout.direction, c.paragraph);
        ASSERT_EQ(layout.lines.size(), 1u);
        // Runs must lie edge to edge from 0: each starts where the one before ended, and the last
        // ends at the layout width. A gap or an overlap fails here even when the order is right.
        int x = 0;
        for (const TextLayout::Run& run : layout.lines[0].runs) {
            EXPECT_EQ(run.x, x);
            EXPECT_GT(run.width, 0);
            x += run.width;
            if (run.script == Script::Arabic) {
                EXPECT_EQ(run.direction, TextDirection::RightToLeft);
                EXPECT_EQ(run.font, FontGroup::Arabic);
            }
        }
        EXPECT_EQ(x, layout.width);
        EXPECT_EQ(VisualPieces(layout.lines[0]), c.visual);
    }
}

TEST(TextLayoutTest, RightToLeftWrappedLinesAlignRight) {
    TextStyle style = kStyle32;
    style.wrapWidth = 160;
    const TextLayout layout = SystemShaper().Layout("هدف! انتهت المباراة بفوز الفريق الأحمر", style);
    // With a single line, its right edge would match the layout width anyway and the alignment
    // would go untested.
    ASSERT_GT(layout.lines.size(), 1u);
    for (const TextLayout::Line& line : layout.lines) {
        EXPECT_LE(line.width, 160);
        EXPECT_EQ(line.x + line.width, layout.width);  // Start = right for RTL
    }
}

TEST(TextShaperTest, BoldDiffersFromRegular) {
    TextStyle bold = kStyle32;
    bold.weight = FontWeight::Bold;
    for (std::string_view text : {"Goal", "هدف", "进球", "गोल"}) {
        const TextBitmap r = SystemShaper().Render(text, kStyle32);
        const TextBitmap b = SystemShaper().Render(text, bold);
        EXPECT_GT(InkSum(b), InkSum(r)) << text;
    }
}

TEST(TextShaperTest, SizeScalesTheBitmap) {
    const TextMetrics small = SystemShaper().Measure("Partido", {16});
    const TextMetrics large = SystemShaper().Measure("Partido", {48});
    // The size triples, but only more than double is required, which leaves room for rounding to
    // whole pixels.
    EXPECT_GT(large.width, small.width * 2);
    EXPECT_GT(large.height, small.height * 2);
}

// Input that must not break anything: empty, invalid UTF-8, control characters, absurd sizes.
TEST(TextShaperTest, SurvivesBadInput) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside "a\0b", which a plain literal would end at. The byte
    // strings are invalid UTF-8 of different kinds: a cut-off sequence, an encoded surrogate, an
    // overlong form and a value past U+10FFFF. The others are lone joiners, combining marks
    // without a base letter, and a text far too long for one bitmap.
    const std::string inputs[] = {
        "",
        "\xff\xfe",
        "\xc3",
        "a\0b"s,
        "\xed\xa0\x80",
        "\xc0\xaf",
        "\xf4\x90\x80\x80",
        "\n\n",
        "\t\r\x01",
        " ",
        "\u200D\u200C",
        "\u0301\u0301abc",
        "\u0627\u0644\u200D",
        std::string(10000, 'x'),
    };
    // A negative size, a huge size, a negative wrap width and a wrap width of one pixel, narrower
    // than a letter.
    const TextStyle styles[] = {
        {32}, {-5}, {100000}, {16, FontWeight::Bold, -3}, {16, FontWeight::Regular, 1}};
    for (const std::string& in : inputs) {
        for (const TextStyle& style : styles) {
            // Skips only the 10000-letter text at size 100000.
            if (in.size() > 100 && style.pixelSize > 32) continue;  // keep the run short
            const TextBitmap b = SystemShaper().Render(in, style);
            const TextMetrics m = SystemShaper().Measure(in, style);
            EXPECT_EQ(b.width, m.width);
            EXPECT_EQ(b.height, m.height);
            EXPECT_EQ(b.rgba.size(), size_t(b.width) * size_t(b.height) * 4);
            // Neither side of a bitmap exceeds 8192 pixels, whatever the size or length asked for,
            // and Measure must report the same limited size.
            EXPECT_LE(b.width, 8192);
            EXPECT_LE(b.height, 8192);
        }
    }
    EXPECT_TRUE(SystemShaper().Render("", kStyle32).empty());
    EXPECT_EQ(SystemShaper().Measure("", kStyle32).lines, 0);
    EXPECT_FALSE(SystemShaper().Render("\xff", kStyle32).empty());  // drawn as a replacement mark
}

TEST(TextShaperTest, WrapsIntoTheBox) {
    struct Case {
        const char* name;
        std::string_view text;
        int wrap;
    };
    // Chinese and Japanese have no spaces to break at, and LongWord offers no break at all, so it
    // has to be split inside the word to keep within 60 pixels.
    const Case cases[] = {
        {"Spanish", "El partido termina cuando un equipo marca tres goles", 150},
        {"Chinese", "进球比赛结束进球比赛结束进球比赛结束", 100},
        {"Japanese", "ゴール！試合終了です。次の試合を始めましょう。", 120},
        {"Hindi", "गोल! प्रतियोगिता समाप्त हुई, नया मैच शुरू करें", 140},
        {"LongWord", "Supercalifragilisticexpialidocious", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style{20};
        // Measured before the wrap width is set, to give the height of the unbroken text.
        const TextMetrics one = SystemShaper().Measure(c.text, style);
        style.wrapWidth = c.wrap;
        const TextLayout layout = SystemShaper().Layout(c.text, style);
        const TextMetrics wrapped = SystemShaper().Measure(c.text, style);
        EXPECT_GT(wrapped.lines, 1);
        EXPECT_EQ(size_t(wrapped.lines), layout.lines.size());
        EXPECT_GT(wrapped.height, one.height);
        // Each line must start where the one above ends, and together they make up the measured
        // height.
        int y = 0;
        for (const TextLayout::Line& line : layout.lines) {
            EXPECT_LE(line.width, c.wrap);
            EXPECT_GT(line.width, 0);
            EXPECT_EQ(line.y, y);
            y += line.height;
        }
        EXPECT_EQ(y, wrapped.height);
    }
}

TEST(TextShaperTest, NewlinesStartLines) {
    // The empty line between the two newlines counts: Uno, Dos, a blank line and Tres make 4.
    const TextMetrics m = SystemShaper().Measure("Uno\nDos\n\nTres", {20});
    EXPECT_EQ(m.lines, 4);
}

TEST(TextShaperTest, FitSizeFindsTheLargestFittingSize) {
    struct Case {
        std::string_view text;
        int size;
        int maxWidth;
    };
    const Case cases[] = {{"Configuración del partido", 40, 200},
                          {"إعدادات المباراة", 40, 120},
                          {"比赛设置", 60, 90},
                          {"सेटिंग्स", 40, 70},
                          {"OK", 30, 500}};
    TextShaper& shaper = SystemShaper();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        TextStyle style{c.size};
        const int fit = shaper.FitSize(c.text, style, c.maxWidth);
        ASSERT_LE(fit, c.size);
        style.pixelSize = fit;
        EXPECT_LE(shaper.Measure(c.text, style).width, c.maxWidth);
        // The size is the largest that fits if one pixel more is too wide. When the requested size
        // already fits, as for OK at 30 in 500 pixels, it comes back as it is, since fitting does
        // not enlarge text.
        if (fit < c.size) {
            style.pixelSize = fit + 1;
            EXPECT_GT(shaper.Measure(c.text, style).width, c.maxWidth);
        }
    }
    EXPECT_EQ(shaper.FitSize("Texto muy largo que no cabe", {40}, 5, 8), 8);  // nothing fits: the minimum
}

// Fonts are resized in place from size to size: what a shaper draws after trying many sizes is what a
// fresh shaper draws at once.
TEST(TextShaperTest, SizesTriedBeforeDoNotChangeWhatIsDrawn) {
    TextShaper fresh;
    TextShaper& used = SystemShaper();
    for (std::string_view text : {"Configuración del partido", "إعدادات المباراة", "比赛设置", "सेटिंग्स"}) {
        SCOPED_TRACE(std::string(text));
        // The sizes run 12, 19, 26, 33 and so on up to 61. The 31 drawn next is not among them, so
        // the used shaper has to resize its fonts from 61, while the fresh one starts without that
        // past.
        for (int size = 12; size <= 64; size += 7) used.Measure(text, {size, FontWeight::Bold});
        const TextBitmap a = used.Render(text, {31, FontWeight::Bold});
        const TextBitmap b = fresh.Render(text, {31, FontWeight::Bold});
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.rgba, b.rgba);
    }
}

TEST(TextShaperTest, FitSizeWrappedFitsTheBox) {
    TextShaper& shaper = SystemShaper();
    const std::string_view text = "Pulsa para lanzar la moneda y decidir quién empieza";
    // The wrap width of 200 and the height of 80 must hold together: a smaller size narrows the
    // words and also lowers the number and height of the lines.
    const int fit = shaper.FitSizeWrapped(text, {48}, 200, 80);
    ASSERT_LT(fit, 48);
    const TextMetrics m = shaper.Measure(text, {fit, FontWeight::Regular, 200});
    EXPECT_LE(m.width, 200);
    EXPECT_LE(m.height, 80);
    // Makes sure that the text fits by wrapping and was not simply shrunk onto one line.
    EXPECT_GT(m.lines, 1);
}

}  // namespace
}  // namespace tg

// Writes one line per language (regular and bold, plus a few mixed and wrapped labels) to
// /tmp/tacogol-text-sheet.png so a person can check the shaping by eye: Arabic and Persian joined and
// right to left, Hindi with its conjuncts, CJK visible.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Samples.h"
#include "text/TextShaper.h"

namespace tg {
namespace {

// Shapes a set of strings with one TextShaper and blends the resulting alpha bitmaps into a single
// RGB buffer that is saved as a PNG. The order matters: the bitmaps are rendered first, their
// heights then give the height of the sheet, and the buffer is allocated before the first Add,
// which writes straight into rgb and never sizes it. Messages from the shaper collect in log and
// become failures only after the image is written, so the picture can still be looked at when a
// font is missing.
struct Sheet {
    int width = 1240;
    int height = 0;
    std::vector<uint8_t> rgb;

    void Add(const TextBitmap& b, int x, int y, uint8_t r, uint8_t g, uint8_t bl) {
        for (int sy = 0; sy < b.height; ++sy) {
            for (int sx = 0; sx < b.width; ++sx) {
                const int px = x + sx, py = y + sy;
                // Pixels beyond an edge are skipped, so a line wider than the sheet is cut off
                // instead of writing outside rgb or into the next row.
                if (px < 0 || px >= width || py < 0 || py >= height) continue;
                const int a = b.AlphaAt(sx, sy);
                uint8_t* d = &rgb[(size_t(py) * size_t(width) + size_t(px)) * 3];
                // Integer blend of ink over what is already there. Ink 20 at alpha 128 over
                // background 250 gives (20 * 128 + 250 * 127) / 255 = 134; alpha 0 leaves the
                // pixel alone and 255 replaces it.
                d[0] = uint8_t((r * a + d[0] * (255 - a)) / 255);
                d[1] = uint8_t((g * a + d[1] * (255 - a)) / 255);
                d[2] = uint8_t((bl * a + d[2] * (255 - a)) / 255);
            }
        }
    }
};

TEST(TextSheetTest, WritesOneLinePerLanguage) {
    std::vector<std::string> log;
    TextShaper shaper({[&](std::string_view l) { log.emplace_back(l); }, {}});
    struct Item {
        TextBitmap label;
        TextBitmap text;
        TextBitmap bold;
    };
    std::vector<Item> items;
    const TextStyle regular{30};
    const TextStyle bold{30, FontWeight::Bold};
    for (const test::LanguageSample& s : test::kLanguageSamples) {
        items.push_back(
            {shaper.Render(s.language, {16}), shaper.Render(s.text, regular), shaper.Render(s.text, bold)});
        EXPECT_FALSE(items.back().text.empty()) << s.language;
    }
    const std::string_view extras[] = {"Jugador: محمد (3)", "ركلة حرة للفريق Azul في 12:30",
                                       "نتیجه: ۲-۱ برای Rojo", "Русский + English + 中文 + हिन्दी"};
    for (std::string_view e : extras)
        items.push_back({shaper.Render("Mixed", {16}), shaper.Render(e, regular), {}});
    const TextBitmap wrapped =
        shaper.Render("هدف! انتهت المباراة بفوز الفريق الأحمر بثلاثة أهداف", {26, FontWeight::Regular, 330});
    const TextBitmap wrappedJa =
        shaper.Render("ゴール！試合終了です。次の試合を始めましょう。", {26, FontWeight::Regular, 330});

    Sheet sheet;
    int y = 10;
    std::vector<int> rows;
    for (const Item& it : items) {
        rows.push_back(y);
        y += std::max(it.text.height, it.bold.height) + 6;
    }
    const int wrapY = y + 10;
    sheet.height = wrapY + std::max(wrapped.height, wrappedJa.height) + 10;
    sheet.rgb.assign(size_t(sheet.width) * size_t(sheet.height) * 3, 250);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // The small label is shifted by its own baseline, so both sizes stand on the same line.
        const int base = rows[i] + it.text.baseline;
        sheet.Add(it.label, 8, base - it.label.baseline, 120, 120, 120);
        sheet.Add(it.text, 110, rows[i], 20, 20, 20);
        sheet.Add(it.bold, 1220 - it.bold.width, rows[i], 20, 40, 140);  // right-aligned column
        // Only the red byte of each third pixel is raised, which gives a faint dotted baseline on
        // the background and red dots where it crosses dark ink.
        for (int x = 110; x < 1220; x += 3)
            sheet.rgb[(size_t(base) * size_t(sheet.width) + size_t(x)) * 3] = 255;
    }
    sheet.Add(wrapped, 110, wrapY, 140, 20, 20);
    sheet.Add(wrappedJa, 560, wrapY, 20, 110, 20);

    const char* path = "/tmp/tacogol-text-sheet.png";
    ASSERT_NE(stbi_write_png(path, sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3), 0);
    // With the Noto packages installed every language finds its font without a complaint.
    for (const std::string& line : log) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace tg

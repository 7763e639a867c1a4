// The shaper with fonts missing: a folder with only the Latin font, and a folder with none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "text/TextShaper.h"

namespace tg {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder of its own, removed with its contents when the object goes
// out of scope, so that a shaper can be pointed at a known set of fonts.
class FontFolder {
  public:
    FontFolder() {
        // mkdtemp fills in the XXXXXX in place, so the pattern has to be a writable string. If it
        // fails, path_ stays empty, which the tests assert against before they use the folder.
        std::string pattern = (fs::temp_directory_path() / "tg-fonts-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~FontFolder() {
        // The error_code overload reports a failed removal through ec, where the other one would
        // throw out of the destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

TEST(FontFallbackTest, NoFontAtAllGivesEmptyBitmaps) {
    FontFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::vector<std::string> log;
    TextShaper shaper({[&](std::string_view l) { log.emplace_back(l); }, folder.path().string()});
    EXPECT_FALSE(shaper.HasFonts());
    for (std::string_view text : {"Hola", "مرحبا", "进球", ""}) {
        EXPECT_TRUE(shaper.Render(text, {24}).empty());
        EXPECT_EQ(shaper.Measure(text, {24}).width, 0);
        // Text without a font measures 0 wide, so it fits any box and the requested size comes
        // back unchanged.
        EXPECT_EQ(shaper.FitSize(text, {24}, 50), 24);
    }
    // Four texts, each drawn, measured and fitted, leave a single log line between them, and that
    // line must not repeat the text that was asked for.
    EXPECT_EQ(log.size(), 1u);
    for (const std::string& line : log) EXPECT_EQ(line.find("Hola"), std::string::npos);
}

TEST(FontFallbackTest, MissingScriptFontLogsOnceAndFallsBack) {
    if (!fs::exists(kLatinFont)) GTEST_SKIP() << "Noto Sans is not installed";
    FontFolder folder;
    ASSERT_FALSE(folder.path().empty());
    fs::create_symlink(kLatinFont, folder.path() / "NotoSans-Regular.ttf");
    std::vector<std::string> log;
    TextShaper shaper({[&](std::string_view l) { log.emplace_back(l); }, folder.path().string()});
    ASSERT_TRUE(shaper.HasFonts());
    // A missing script font is reported when a text first needs it, not when the shaper is built.
    EXPECT_TRUE(log.empty());

    const char* texts[] = {"Hola", "مرحبا", "进球", "गोल"};
    for (const char* text : texts) {
        // Drawn with the Latin font (as missing-glyph boxes), never a crash.
        EXPECT_FALSE(shaper.Render(text, {24}).empty());
        EXPECT_FALSE(shaper.Render(text, {24, FontWeight::Bold}).empty());
    }
    size_t arabicLines = 0;
    for (const std::string& line : log) arabicLines += line.find("Arabic") != std::string::npos;
    EXPECT_EQ(arabicLines, 1u);
    EXPECT_GE(log.size(), 3u);  // Arabic, Devanagari, Chinese
    const size_t before = log.size();
    for (int i = 0; i < 3; ++i)
        for (const char* text : texts) shaper.Render(text, {24});
    EXPECT_EQ(log.size(), before);  // each missing font is reported once
}

}  // namespace
}  // namespace tg

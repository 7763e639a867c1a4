// Labels with best fit: the size chosen fits the box at the window's pixel size, on one line or wrapped.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "text/TextShaper.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

// Checks best fit by measuring the fitted text again with the shaper the interface uses and
// comparing the result with the box. Make fixes the size limits at 8 and 40, and Measure repeats
// the layout at the pixel size the label settled on. The last test leaves the fixture out, because
// the fixture always installs the shared shaper.
class TextFit : public UiTest {
  protected:
    // Skipping in SetUp also skips the test body, which could not measure anything meaningful
    // without glyphs.
    void SetUp() override {
        if (!SharedShaper().HasFonts()) GTEST_SKIP() << "no fonts on this machine";
    }
    Text& Make(std::string text, Vec2 box, bool wrap = false) {
        TextDef def;
        def.text = std::move(text);
        def.bestFit = true;
        def.minSize = 8.f;
        def.maxSize = 40.f;
        def.wrap = wrap;
        GameObject& o =
            build.AddText("Label", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, box), def);
        return *o.GetComponent<Text>();
    }
    TextMetrics Measure(const Text& t, bool wrap) {
        TextStyle style;
        style.pixelSize = t.ResolvedPixelSize();
        // A wrap width of 0 means a single line; the cast rounds down, so the lines are never
        // measured against more than the box's width.
        style.wrapWidth = wrap ? int(t.ScreenRect().width) : 0;
        return SharedShaper().Measure(t.text(), style);
    }
};

TEST_F(TextFit, ShortTextTakesTheMaximumLongTextShrinksToFit) {
    Text& shortText = Make("OK", {300.f, 60.f});
    EXPECT_FLOAT_EQ(shortText.ResolvedFontSize(), 40.f);
    shortText.SetText("Colocar la bola en la mesa, por favor");
    const float fitted = shortText.ResolvedFontSize();
    EXPECT_LT(fitted, 40.f);
    EXPECT_GE(fitted, 8.f);
    EXPECT_LE(Measure(shortText, false).width, 300);
    TextStyle bigger;
    // One pixel size more must overflow the 300 px width, which proves the fit did not stop too
    // early.
    bigger.pixelSize = shortText.ResolvedPixelSize() + 1;
    EXPECT_GT(SharedShaper().Measure(shortText.text(), bigger).width, 300);  // the largest that fits
}

TEST_F(TextFit, LowBoxLimitsTheSizeByHeight) {
    Text& t = Make("Hi", {300.f, 20.f});
    EXPECT_LT(t.ResolvedFontSize(), 40.f);
    EXPECT_LE(Measure(t, false).height, 20);
}

TEST_F(TextFit, WrappedTextFitsWidthAndHeight) {
    Text& t = Make("Un texto bastante largo que tiene que caber en varias lineas dentro de la caja",
                   {200.f, 120.f}, true);
    const TextMetrics m = Measure(t, true);
    EXPECT_LE(m.width, 200);
    EXPECT_LE(m.height, 120);
    // Keeps the test from passing by shrinking the text onto one line.
    EXPECT_GT(m.lines, 1);
}

TEST_F(TextFit, FitIsDoneInWindowPixels) {
    Text& t = Make("Colocar la bola en la mesa", {300.f, 60.f});
    const float atReference = t.ResolvedFontSize();
    // The window grows 1.5 times, so the 300-unit box becomes 450 pixels wide while the font size,
    // in canvas units, barely changes.
    SetScreen(1920.f, 1080.f);
    EXPECT_NEAR(t.ResolvedFontSize(), atReference, 1.f);  // same fraction of the box
    EXPECT_LE(Measure(t, false).width, 450);
}

TEST(TextFitOwnShaper, SystemMakesItsOwnShaperWhenNoneIsGiven) {
    World world;
    world.console().SetEcho(false);
    UiBuilder build(world);
    GameObject& canvas = build.AddCanvas("Canvas");
    TextDef def;
    def.text = "Colocar la bola en la mesa, por favor";
    def.bestFit = true;
    def.maxSize = 40.f;
    GameObject& o =
        build.AddText("Label", canvas, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 60.f}), def);
    const float size = o.GetComponent<Text>()->ResolvedFontSize();
    // Without fonts no shrinking can be expected, but the lower bound below still holds.
    if (world.GetSystem<UISystem>().textShaper().HasFonts()) {
        EXPECT_LT(size, 40.f);
    }
    EXPECT_GE(size, def.minSize);
}

}  // namespace
}  // namespace tg::test

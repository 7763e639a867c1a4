// Drawing pictures by code: the shape filler that skips far-away blocks paints exactly what sampling
// every pixel paints, and the smaller texture levels keep colours and edges true.
#include <gtest/gtest.h>

#include <string>

#include "render/PixelImage.h"
#include "render/src/MipChain.h"
#include "render/src/Shapes.h"

namespace tg {
namespace {

using shapes::P;

PixelImage FillBoth(int w, int h, float units, bool culled, float (*shape)(P)) {
    PixelImage img(w, h);
    shapes::Canvas c(img, units);
    if (culled)
        c.Fill(shape, paint::Hex(0x3366cc, 0.8f));
    else
        c.FillEvery(shape, paint::Hex(0x3366cc, 0.8f));
    return img;
}

TEST(ShapeFill, SkippingBlocksChangesNoPixel) {
    struct Case {
        const char* name;
        int w, h;
        float units;
        float (*shape)(P);
    };
    // Small, large, thin, cut, off-canvas and slanted shapes (the slope of the last is 1.5, under the
    // filler's bound of 2), on canvases whose sides are not whole blocks.
    const Case cases[] = {
        {"dot", 128, 128, 1.f,
         [](P p) {
             return shapes::Circle(p, {0.5f, 0.5f}, 0.01f);
         }},
        {"disc", 256, 144, 16.f / 9.f,
         [](P p) {
             return shapes::Circle(p, {0.9f, 0.5f}, 0.4f);
         }},
        {"ring", 100, 60, 1.5f,
         [](P p) {
             return shapes::Ring(p, {0.75f, 0.5f}, 0.3f, 0.004f);
         }},
        {"star", 131, 77, 1.f,
         [](P p) {
             static const auto star = shapes::StarPoints({0.5f, 0.3f}, 0.25f, 0.1f, 5);
             return shapes::Polygon(p, star);
         }},
        {"cut box", 64, 64, 1.f,
         [](P p) {
             return shapes::Cut(shapes::Box(p, {0.5f, 0.5f}, {0.4f, 0.3f}, 0.05f),
                                shapes::Circle(p, {0.5f, 0.5f}, 0.2f));
         }},
        {"off canvas", 96, 64, 1.5f,
         [](P p) {
             return shapes::Circle(p, {-0.2f, 1.1f}, 0.35f);
         }},
        {"wedge", 128, 128, 1.f, [](P p) { return std::abs(p.y - 0.5f) - (p.x - 0.42f) * 1.1f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelImage fast = FillBoth(c.w, c.h, c.units, true, c.shape);
        const PixelImage every = FillBoth(c.w, c.h, c.units, false, c.shape);
        EXPECT_EQ(fast.rgba, every.rgba);
    }
}

PixelImage Solid(int w, int h, std::initializer_list<uint8_t> rgba) {
    PixelImage img(w, h);
    for (size_t i = 0; i < img.rgba.size(); i += 4)
        std::copy(rgba.begin(), rgba.end(), img.rgba.begin() + long(i));
    return img;
}

TEST(MipChain, HalvesDownToOnePixelFoldingOddEdges) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> levels;
    };
    const Case cases[] = {{4, 4, {{2, 2}, {1, 1}}},
                          {96, 64, {{48, 32}, {24, 16}, {12, 8}, {6, 4}, {3, 2}, {1, 1}}},
                          {3, 1, {{1, 1}}},
                          {1, 1, {}},
                          {0, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::vector<PixelImage> levels =
            MipChain::Below(Solid(c.w, c.h, {10, 20, 30, 255}), false, false);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.levels[i].first);
            EXPECT_EQ(levels[i].height, c.levels[i].second);
            EXPECT_EQ(levels[i].At(0, 0)[0], 10);  // a plain colour stays that colour
            EXPECT_EQ(levels[i].At(0, 0)[3], 255);
        }
    }
    // The folded last column counts: a 3 x 1 row of 0, 0, 255 averages to a third.
    PixelImage row = Solid(3, 1, {0, 0, 0, 255});
    row.At(2, 0)[0] = 255;
    EXPECT_EQ(MipChain::Half(row, false, false).At(0, 0)[0], 85);
}

TEST(MipChain, AveragesInLinearLightAndByCoverage) {
    // Black and white columns: sRGB images average the light (0.5 linear is 188 in sRGB), plain
    // images the numbers.
    PixelImage stripes = Solid(2, 2, {0, 0, 0, 255});
    for (int y = 0; y < 2; ++y) std::fill_n(stripes.At(1, y), 3, uint8_t(255));
    EXPECT_EQ(MipChain::Half(stripes, true, false).At(0, 0)[0], 188);
    EXPECT_EQ(MipChain::Half(stripes, false, false).At(0, 0)[0], 128);

    // Opaque red beside transparent black: where alpha is coverage the edge stays red at half cover;
    // where alpha is a mask, the colours mix as they are.
    PixelImage edge(2, 2);
    for (int y = 0; y < 2; ++y) {
        uint8_t* p = edge.At(0, y);
        p[0] = 255;
        p[3] = 255;
    }
    const PixelImage covered = MipChain::Half(edge, false, true);
    EXPECT_EQ(covered.At(0, 0)[0], 255);
    EXPECT_EQ(covered.At(0, 0)[3], 128);
    EXPECT_EQ(MipChain::Half(edge, false, false).At(0, 0)[0], 128);

    // A block with no cover at all keeps its colour rather than turning black.
    const PixelImage clear = MipChain::Half(Solid(2, 2, {255, 255, 255, 0}), false, true);
    EXPECT_EQ(clear.At(0, 0)[0], 255);
    EXPECT_EQ(clear.At(0, 0)[3], 0);
}

}  // namespace
}  // namespace tg

// What part of the window a moving scene dirties: the footprints of meshes that moved, changed, came or
// went, of the last picture and of this one, merged down to a few rectangles; the whole window when
// most of it changed or no picture is kept.
#include <gtest/gtest.h>

#include <vector>

#include "render/DirtyRegion.h"

namespace tg {
namespace {

constexpr int kW = 1000, kH = 500;
const int ids[8] = {};

DirtyRegion::Footprint At(int id, uint64_t digest, PixelRect r) {
    return {&ids[id], digest, r};
}

bool Covers(const std::vector<PixelRect>& rects, const PixelRect& r) {
    for (const PixelRect& c : rects)
        if (c.x0 <= r.x0 && c.y0 <= r.y0 && c.x1 >= r.x1 && c.y1 >= r.y1) return true;
    return false;
}

TEST(DirtyRegion, OnlyWhatChangedIsDrawnAgain) {
    const std::vector<DirtyRegion::Footprint> kept = {
        At(0, 1, {0, 0, 1000, 500}),  // the pitch, under everything
        At(1, 2, {100, 100, 120, 120}), At(2, 3, {800, 300, 830, 330}), At(3, 4, {400, 200, 420, 220})};
    struct Case {
        const char* what;
        std::vector<DirtyRegion::Footprint> now;
        std::vector<PixelRect> mustCover;
        size_t rects;
    } cases[] = {
        {"nothing changed", kept, {}, 0},
        {"a ball rolled",
         {kept[0], At(1, 9, {110, 100, 130, 120}), kept[2], kept[3]},
         {{100, 100, 120, 120}, {110, 100, 130, 120}},
         1},
        {"a ball changed colour where it stands",
         {kept[0], At(1, 9, kept[1].rect), kept[2], kept[3]},
         {{100, 100, 120, 120}},
         1},
        {"a ball went", {kept[0], kept[1], kept[3]}, {{800, 300, 830, 330}}, 1},
        {"a ball came",
         {kept[0], kept[1], kept[2], kept[3], At(4, 5, {600, 50, 610, 60})},
         {{600, 50, 610, 60}},
         1},
        {"two far apart",
         {kept[0], At(1, 9, {100, 100, 120, 120}), At(2, 9, kept[2].rect), kept[3]},
         {{100, 100, 120, 120}, {800, 300, 830, 330}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirtyRegion d;
        d.Keep(kept, kW, kH);
        ASSERT_TRUE(d.Compare(c.now, kW, kH));
        EXPECT_EQ(d.rects().size(), c.rects);
        for (const PixelRect& r : c.mustCover) EXPECT_TRUE(Covers(d.rects(), r));
    }
}

TEST(DirtyRegion, ManyChangesMergeIntoAFewAndMostOfTheWindowDrawsItAll) {
    std::vector<DirtyRegion::Footprint> kept, now;
    for (int i = 0; i < 8; ++i) {
        const PixelRect r{i * 120, (i % 2) * 300, i * 120 + 10, (i % 2) * 300 + 10};
        kept.push_back(At(i, 1, r));
        now.push_back(At(i, 2, r));
    }
    DirtyRegion d;
    d.Keep(kept, kW, kH);
    ASSERT_TRUE(d.Compare(now, kW, kH));
    EXPECT_LE(d.rects().size(), size_t(DirtyRegion::kMaxRects));
    for (const auto& f : now) EXPECT_TRUE(Covers(d.rects(), f.rect));
    for (size_t a = 0; a < d.rects().size(); ++a)
        for (size_t b = a + 1; b < d.rects().size(); ++b) EXPECT_FALSE(d.rects()[a].Overlaps(d.rects()[b]));

    // A change over most of the window: the whole picture instead.
    const std::vector<DirtyRegion::Footprint> big = {At(0, 1, {0, 0, 900, 450})};
    d.Keep(big, kW, kH);
    EXPECT_FALSE(d.Compare({At(0, 2, {0, 0, 900, 450})}, kW, kH));
    // No picture kept, or another window size: the whole picture too.
    d.Forget();
    EXPECT_FALSE(d.Compare(big, kW, kH));
    d.Keep(big, kW, kH);
    EXPECT_FALSE(d.Compare(big, kW + 1, kH));
}

TEST(DirtyRegion, ASphereCoversItsPixelsAndAllOfThemWhenBehindTheEye) {
    // Orthographic-like: clip = world, so a sphere of radius 0.1 at the centre covers the middle tenth.
    const Mat4 identity(1.f);
    const PixelRect r = DirtyRegion::SphereRect(identity, {0.f, 0.f, 0.f}, 0.1f, kW, kH);
    EXPECT_LE(r.x0, 450);
    EXPECT_GE(r.x1, 550);
    EXPECT_LE(r.y0, 225);
    EXPECT_GE(r.y1, 275);
    EXPECT_LT(r.area(), (long long)(kW)*kH / 50);
    // Partly off the window: clamped to it.
    const PixelRect edge = DirtyRegion::SphereRect(identity, {0.95f, 0.f, 0.f}, 0.2f, kW, kH);
    EXPECT_EQ(edge.x1, kW);
    // A perspective with the sphere behind the eye: the whole window.
    Mat4 perspective = glm::perspective(1.f, 2.f, 0.1f, 100.f);
    EXPECT_EQ(DirtyRegion::SphereRect(perspective, {0.f, 0.f, 5.f}, 1.f, kW, kH), (PixelRect{0, 0, kW, kH}));
}

}  // namespace
}  // namespace tg

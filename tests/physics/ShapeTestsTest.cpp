// Exact overlap and ray tests of the physics module on oriented shapes.
#include <gtest/gtest.h>

#include "physics/ShapeTests.h"

namespace tg {
namespace {

WorldShape Sphere(Vec3 c, float r) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = c;
    s.radius = r;
    s.ComputeAabb();
    return s;
}

WorldShape Box(Vec3 c, Vec3 half, Vec3 eulerDegrees = Vec3(0.f)) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = c;
    s.halfExtents = half;
    s.axes = glm::mat3_cast(QuatFromEuler(eulerDegrees));
    s.ComputeAabb();
    return s;
}

struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, MatchesTheGeometry) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap);
    EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << "symmetric";
    if (c.overlap) {
        EXPECT_TRUE(AabbsOverlap(c.a, c.b)) << "AABBs are conservative";
    }
}

const Vec3 kHalf{1.f, 1.f, 1.f};

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"SpheresApart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        OverlapCase{"SpheresTouching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        OverlapCase{"SphereInsideBox", Sphere({0.2f, 0, 0}, 0.1f), Box({0, 0, 0}, kHalf), true},
        OverlapCase{"SphereNearBoxCornerButOutside", Sphere({1.5f, 1.5f, 0}, 0.6f), Box({0, 0, 0}, kHalf),
                    false},
        // Turned 45 degrees about z, the box shows the sphere a face 1 m from its centre along the diagonal
        // instead of a corner 1.41 m out: the sphere centre is 2.12 m away along that diagonal.
        OverlapCase{"SphereAndTurnedBoxApart", Sphere({1.5f, 1.5f, 0}, 0.6f),
                    Box({0, 0, 0}, kHalf, {0, 0, 45}), false},
        OverlapCase{"SphereTouchesTurnedBoxFace", Sphere({1.5f, 1.5f, 0}, 1.2f),
                    Box({0, 0, 0}, kHalf, {0, 0, 45}), true},
        // ...and a corner at x = 1.414 where the unturned box ends at x = 1.
        OverlapCase{"SphereAtTurnedBoxCorner", Sphere({1.45f, 0, 0}, 0.05f),
                    Box({0, 0, 0}, kHalf, {0, 0, 45}), true},
        OverlapCase{"SphereBeyondUnturnedBoxFace", Sphere({1.45f, 0, 0}, 0.05f), Box({0, 0, 0}, kHalf),
                    false},
        OverlapCase{"BoxesSideBySide", Box({0, 0, 0}, kHalf), Box({2.01f, 0, 0}, kHalf), false},
        OverlapCase{"BoxesSharingAFace", Box({0, 0, 0}, kHalf), Box({2, 0, 0}, kHalf), true},
        OverlapCase{"TurnedBoxCornerIntoFace", Box({0, 0, 0}, kHalf), Box({2.3f, 0, 0}, kHalf, {0, 0, 45}),
                    true},
        OverlapCase{"TurnedBoxCornerShort", Box({0, 0, 0}, kHalf), Box({2.5f, 0, 0}, kHalf, {0, 0, 45}),
                    false},
        // Crossed ridges: every face axis of both boxes overlaps, only the cross product of the two ridge
        // edges (world y) separates them.
        OverlapCase{"CrossedRidgesApart", Box({0, 0, 0}, kHalf, {0, 0, 45}),
                    Box({0, 2.9f, 0}, kHalf, {45, 0, 0}), false},
        OverlapCase{"CrossedRidgesTouching", Box({0, 0, 0}, kHalf, {0, 0, 45}),
                    Box({0, 2.75f, 0}, kHalf, {45, 0, 0}), true},
        OverlapCase{"ThinGoalTriggerAroundBall", Box({0, 0.5f, 3}, {1.5f, 0.5f, 0.2f}),
                    Sphere({0.7f, 0.1f, 3.25f}, 0.1f), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeRay, SphereAndBoxEntryPoints) {
    const auto s = RayHitsShape(Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->distance, 4.f);
    EXPECT_FLOAT_EQ(s->normal.z, -1.f);
    const auto b = RayHitsShape(Box({0, 0, 5}, kHalf), {0.5f, 0.5f, 0}, {0, 0, 1}, 100.f);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->distance, 4.f);
    EXPECT_FLOAT_EQ(b->normal.z, -1.f);
    EXPECT_FALSE(RayHitsShape(Box({0, 0, 5}, kHalf), {0, 0, 0}, {0, 0, 1}, 3.9f)) << "beyond reach";
    EXPECT_FALSE(RayHitsShape(Box({0, 0, 5}, kHalf), {0, 0, 0}, {0, 0, -1}, 100.f)) << "behind";
    EXPECT_FALSE(RayHitsShape(Box({0, 0, 0}, kHalf), {0, 0, 0}, {0, 0, 1}, 100.f)) << "starts inside";
    EXPECT_FALSE(RayHitsShape(Sphere({0, 0, 0}, 1), {0, 0, 0.5f}, {0, 0, 1}, 100.f)) << "starts inside";
    EXPECT_FALSE(RayHitsShape(Box({0, 3, 5}, kHalf), {0, 0, 0}, {0, 0, 1}, 100.f)) << "parallel, outside";
}

}  // namespace
}  // namespace tg

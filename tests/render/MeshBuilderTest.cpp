// The procedural meshes: sizes, closed outward-facing surfaces, unit normals, sane indices.
#include <gtest/gtest.h>

#include <cmath>

#include "render/MeshBuilder.h"

namespace tg {
namespace {

struct MeshCase {
    const char* name;
    MeshData mesh;
    Vec3 halfExtent;  // expected half size of the bounding box
    bool closed;      // a solid whose faces should all point away from its centre
};

std::vector<MeshCase> Cases() {
    return {
        {"Sphere", MeshBuilder::Sphere(24, 16), {0.5f, 0.5f, 0.5f}, true},
        {"Box", MeshBuilder::Box(), {0.5f, 0.5f, 0.5f}, true},
        {"Cylinder", MeshBuilder::Cylinder(24), {0.5f, 0.5f, 0.5f}, true},
        {"Cone", MeshBuilder::Cone(24), {0.5f, 0.5f, 0.5f}, true},
        {"Capsule", MeshBuilder::Capsule(24, 6), {0.5f, 1.f, 0.5f}, true},
        {"Plane", MeshBuilder::Plane(4), {0.5f, 0.f, 0.5f}, false},
    };
}

TEST(MeshBuilder, EveryMeshIsWellFormed) {
    for (const MeshCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const MeshData& m = c.mesh;
        ASSERT_FALSE(m.vertices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
            EXPECT_GE(v.uv.x, -1e-6f);
            EXPECT_LE(v.uv.x, 1.f + 1e-6f);
            EXPECT_GE(v.uv.y, -1e-6f);
            EXPECT_LE(v.uv.y, 1.f + 1e-6f);
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(hi[a], c.halfExtent[a], 1e-4f);
            EXPECT_NEAR(lo[a], -c.halfExtent[a], 1e-4f);
        }
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i], m.vertices.size());
            ASSERT_LT(m.indices[i + 1], m.vertices.size());
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const Vec3 p0 = m.vertices[m.indices[i]].position, p1 = m.vertices[m.indices[i + 1]].position,
                       p2 = m.vertices[m.indices[i + 2]].position;
            const Vec3 n = glm::cross(p1 - p0, p2 - p0);
            ASSERT_GT(glm::length(n), 1e-9f) << "degenerate triangle " << i / 3;
            // Counter-clockwise from outside: the face normal agrees with the vertex normals, and on a
            // solid it points away from the centre.
            const Vec3 vn = m.vertices[m.indices[i]].normal + m.vertices[m.indices[i + 1]].normal +
                            m.vertices[m.indices[i + 2]].normal;
            EXPECT_GT(glm::dot(n, vn), 0.f) << "triangle " << i / 3 << " faces inwards";
            if (c.closed) {
                EXPECT_GT(glm::dot(n, (p0 + p1 + p2) / 3.f), 0.f) << "triangle " << i / 3;
            }
        }
    }
}

TEST(MeshBuilder, SphereVerticesLieOnItsRadiusWithRadialNormals) {
    const MeshData m = MeshBuilder::Sphere(32, 20);
    EXPECT_EQ(m.vertices.size(), size_t(33 * 21));
    // Two pole rows of triangles have one triangle per segment, the others two.
    EXPECT_EQ(m.triangleCount(), size_t(32 * 2 * (20 - 1)));
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
        EXPECT_NEAR(glm::dot(v.normal, v.position / 0.5f), 1.f, 1e-4f);
    }
}

TEST(MeshBuilder, CountsFollowTheDetail) {
    EXPECT_EQ(MeshBuilder::Box().vertices.size(), 24u);
    EXPECT_EQ(MeshBuilder::Box().triangleCount(), 12u);
    EXPECT_EQ(MeshBuilder::Plane(3).vertices.size(), 16u);
    EXPECT_EQ(MeshBuilder::Plane(3).triangleCount(), 18u);
    // Side: two rows of segments + 1; caps: a centre and segments + 1 rim vertices each.
    EXPECT_EQ(MeshBuilder::Cylinder(10).vertices.size(), size_t(2 * 11 + 2 * 12));
    EXPECT_EQ(MeshBuilder::Cylinder(10).triangleCount(), size_t(2 * 10 + 2 * 10));
    // Out-of-range detail is clamped instead of producing nothing or overflowing.
    EXPECT_EQ(MeshBuilder::Sphere(1, 1).vertices.size(), size_t(4 * 3));
    EXPECT_EQ(MeshBuilder::Plane(0).vertices.size(), 4u);
}

TEST(MeshBuilder, BoundingRadiusHoldsEveryKind) {
    for (int k = 0; k < kMeshKindCount; ++k) {
        const MeshKind kind = MeshKind(k);
        SCOPED_TRACE(MeshKindName(kind));
        const float r = MeshBuilder::BoundingRadius(kind);
        float far = 0.f;
        for (const MeshVertex& v : MeshBuilder::ForKind(kind).vertices)
            far = std::max(far, glm::length(v.position));
        EXPECT_LE(far, r + 1e-5f);
        EXPECT_GT(far, r * 0.95f);  // and is not wastefully large
    }
}

TEST(MeshBuilder, PlaneAndPitchFaceUp) {
    for (MeshKind kind : {MeshKind::Plane, MeshKind::Pitch})
        for (const MeshVertex& v : MeshBuilder::ForKind(kind).vertices) {
            EXPECT_EQ(v.position.y, 0.f);
            EXPECT_EQ(v.normal, Vec3(0.f, 1.f, 0.f));
            // x maps to u and z to v.
            EXPECT_NEAR(v.uv.x, v.position.x + 0.5f, 1e-6f);
            EXPECT_NEAR(v.uv.y, v.position.z + 0.5f, 1e-6f);
        }
}

}  // namespace
}  // namespace tg

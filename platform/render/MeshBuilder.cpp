/*
 * Generates vertex and index arrays for the basic solids and the flat square, centred on the
 * origin. Round shapes are described as rows of height, radius and normal; Lathe spins the rows
 * into a side surface and Cap closes open ends. Sphere and Capsule need no caps because their
 * first and last rows shrink to a point. Push returns the index of the vertex it adds, and Tri has
 * to get its corners counter-clockwise as seen from outside.
 */
#include "render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace tg {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Point on a ring around the y axis at turn fraction u: u = 0 at -z, a quarter turn at +x.
Vec3 RingDir(float u) {
    const float phi = 2.f * kPi * u;
    return {std::sin(phi), 0.f, -std::cos(phi)};
}

uint32_t Push(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return uint32_t(m.vertices.size() - 1);
}

void Tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// Rows of vertices around the y axis, joined by quads; each row gives its height, radius and the
// normal's (radial, y) components. Rows of radius 0 (poles) get no degenerate triangles.
struct Row {
    float y, radius, nRadial, nY, v;
};

// Rows have to run from bottom to top: the winding a, c, b goes up first and then along u, which
// faces outward only in that order. The result is appended to m, so indices are offset by the
// vertices already there.
void Lathe(MeshData& m, const Row* rows, int rowCount, int segments) {
    const uint32_t base = uint32_t(m.vertices.size());
    // One vertex more than segments in a row: the last repeats the first one's position but has u
    // = 1 instead of 0. Without it the last quad would run the whole texture backwards.
    const int stride = segments + 1;
    for (int i = 0; i < rowCount; ++i) {
        const Row& r = rows[i];
        for (int j = 0; j <= segments; ++j) {
            const float u = float(j) / float(segments);
            const Vec3 d = RingDir(u);
            Vec3 n = d * r.nRadial + Vec3(0.f, r.nY, 0.f);
            n = glm::normalize(n);
            Push(m, d * r.radius + Vec3(0.f, r.y, 0.f), n, {u, r.v});
        }
    }
    for (int i = 0; i + 1 < rowCount; ++i) {
        for (int j = 0; j < segments; ++j) {
            const uint32_t a = base + uint32_t(i * stride + j), b = a + 1;
            const uint32_t c = a + uint32_t(stride), d = c + 1;
            // At a pole a and b share one position, so a, c, b would have no area; the same goes
            // for c and d on the row above.
            if (rows[i].radius > 0.f) Tri(m, a, c, b);
            if (rows[i + 1].radius > 0.f) Tri(m, b, c, d);
        }
    }
}

// A flat disc cap at height y facing up (+1) or down (-1).
void Cap(MeshData& m, float y, float radius, float facing, int segments) {
    const Vec3 n{0.f, facing, 0.f};
    // The cap gets its own rim vertices, since the side's ring carries outward normals and sharing
    // it would round the edge in the lighting.
    const uint32_t center = Push(m, {0.f, y, 0.f}, n, {0.5f, 0.5f});
    const uint32_t first = uint32_t(m.vertices.size());
    for (int j = 0; j <= segments; ++j) {
        const Vec3 d = RingDir(float(j) / float(segments));
        Push(m, d * radius + Vec3(0.f, y, 0.f), n, {0.5f + d.x * 0.5f, 0.5f - d.z * 0.5f * facing});
    }
    for (int j = 0; j < segments; ++j) {
        const uint32_t a = first + uint32_t(j), b = a + 1;
        if (facing > 0.f)
            Tri(m, center, b, a);
        else
            Tri(m, center, a, b);
    }
}

}  // namespace

const char* MeshKindName(MeshKind kind) {
    switch (kind) {
        case MeshKind::Sphere:
            return "Sphere";
        case MeshKind::Box:
            return "Box";
        case MeshKind::Cylinder:
            return "Cylinder";
        case MeshKind::Cone:
            return "Cone";
        case MeshKind::Capsule:
            return "Capsule";
        case MeshKind::Plane:
            return "Plane";
        case MeshKind::Pitch:
            return "Pitch";
    }
    return "Unknown";
}

MeshData MeshBuilder::Sphere(int segments, int rings) {
    segments = std::clamp(segments, 3, 512);
    rings = std::clamp(rings, 2, 512);
    std::vector<Row> rows(size_t(rings) + 1);
    for (int i = 0; i <= rings; ++i) {
        const float v = float(i) / float(rings);
        const float theta = kPi * v;  // 0 at the bottom pole
        // The sine of a rounded pi is not exactly 0. Both poles are set to 0 so that Lathe sees
        // radius 0 and leaves out the empty triangles there.
        const float s = (i == 0 || i == rings) ? 0.f : std::sin(theta);
        const float c = -std::cos(theta);
        rows[size_t(i)] = {0.5f * c, 0.5f * s, s, c, v};
    }
    MeshData m;
    m.vertices.reserve(rows.size() * size_t(segments + 1));
    Lathe(m, rows.data(), int(rows.size()), segments);
    return m;
}

MeshData MeshBuilder::Box() {
    struct Face {
        Vec3 n, u, v;  // cross(u, v) == n, so (0,0) (1,0) (1,1) is counter-clockwise from outside
    };
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    MeshData m;
    m.vertices.reserve(24);
    m.indices.reserve(36);
    for (const Face& f : faces) {
        const uint32_t a = uint32_t(m.vertices.size());
        const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // A corner in 0..1 moves to -0.5..0.5 along u and v, on the plane half a unit out along n.
        // Faces share no vertices, so each keeps its flat normal: 6 x 4 = 24.
        for (Vec2 c : corners) Push(m, f.n * 0.5f + f.u * (c.x - 0.5f) + f.v * (c.y - 0.5f), f.n, c);
        Tri(m, a, a + 1, a + 2);
        Tri(m, a, a + 2, a + 3);
    }
    return m;
}

MeshData MeshBuilder::Cylinder(int segments) {
    segments = std::clamp(segments, 3, 512);
    const Row rows[2] = {{-0.5f, 0.5f, 1.f, 0.f, 0.f}, {0.5f, 0.5f, 1.f, 0.f, 1.f}};
    MeshData m;
    Lathe(m, rows, 2, segments);
    Cap(m, 0.5f, 0.5f, 1.f, segments);
    Cap(m, -0.5f, 0.5f, -1.f, segments);
    return m;
}

MeshData MeshBuilder::Cone(int segments) {
    segments = std::clamp(segments, 3, 512);
    // The side rises 1 while it narrows by 0.5: its outward normal is (1, 0.5) in (radial, y).
    const Row rows[2] = {{-0.5f, 0.5f, 1.f, 0.5f, 0.f}, {0.5f, 0.f, 1.f, 0.5f, 1.f}};
    // Lathe scales the side's normal to unit length, about (0.894, 0.447). The tip is a whole row
    // of vertices at one point, so each keeps the normal of its own direction.
    MeshData m;
    Lathe(m, rows, 2, segments);
    Cap(m, -0.5f, 0.5f, -1.f, segments);
    return m;
}

MeshData MeshBuilder::Capsule(int segments, int ringsPerCap) {
    segments = std::clamp(segments, 3, 512);
    ringsPerCap = std::clamp(ringsPerCap, 1, 256);
    std::vector<Row> rows;
    rows.reserve(size_t(2 * (ringsPerCap + 1)));
    // Both halves have a row at pi / 2, at y = -0.5 and y = 0.5, and the quads Lathe puts between
    // them form the straight side. v follows the height, so that side takes 0.25 to 0.75.
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i <= ringsPerCap; ++i) {
            // theta runs 0 (bottom pole) .. pi/2 on the lower cap and pi/2 .. pi on the upper one.
            const float theta = kPi * 0.5f * (float(i) / float(ringsPerCap) + float(half));
            const bool pole = (half == 0 && i == 0) || (half == 1 && i == ringsPerCap);
            const float s = pole ? 0.f : std::sin(theta), c = -std::cos(theta);
            const float y = (half == 0 ? -0.5f : 0.5f) + 0.5f * c;
            rows.push_back({y, 0.5f * s, s, c, (y + 1.f) * 0.5f});
        }
    }
    MeshData m;
    Lathe(m, rows.data(), int(rows.size()), segments);
    return m;
}

MeshData MeshBuilder::Plane(int divisions) {
    divisions = std::clamp(divisions, 1, 1024);
    MeshData m;
    const int stride = divisions + 1;
    m.vertices.reserve(size_t(stride * stride));
    for (int b = 0; b <= divisions; ++b)
        for (int a = 0; a <= divisions; ++a) {
            const float u = float(a) / float(divisions), v = float(b) / float(divisions);
            Push(m, {u - 0.5f, 0.f, v - 0.5f}, {0.f, 1.f, 0.f}, {u, v});
        }
    for (int b = 0; b < divisions; ++b)
        for (int a = 0; a < divisions; ++a) {
            const uint32_t p00 = uint32_t(b * stride + a), p10 = p00 + 1;
            const uint32_t p01 = p00 + uint32_t(stride), p11 = p01 + 1;
            // p01 lies towards +z and p10 towards +x, and z cross x is +y, so this order faces up.
            Tri(m, p00, p01, p10);
            Tri(m, p10, p01, p11);
        }
    return m;
}

MeshData MeshBuilder::ForKind(MeshKind kind) {
    switch (kind) {
        case MeshKind::Sphere:
            // Less detail than Sphere()'s own defaults of 48 and 32: 21 rows of 31 vertices make
            // 651.
            return Sphere(30, 20);
        case MeshKind::Box:
            return Box();
        case MeshKind::Cylinder:
            return Cylinder();
        case MeshKind::Cone:
            return Cone();
        case MeshKind::Capsule:
            return Capsule();
        case MeshKind::Plane:
            return Plane(1);
        case MeshKind::Pitch:
            return Plane(2);
    }
    return Box();
}

float MeshBuilder::BoundingRadius(MeshKind kind) {
    switch (kind) {
        case MeshKind::Sphere:
            return 0.5f;
        case MeshKind::Box:
            return 0.8660254f;  // half the diagonal of the unit cube
        case MeshKind::Cylinder:
        case MeshKind::Cone:
            // The rim is 0.5 out and 0.5 up or down: sqrt(0.25 + 0.25).
            return 0.7071068f;
        case MeshKind::Capsule:
            // Half the straight side, 0.5, plus the end's radius of 0.5.
            return 1.f;
        case MeshKind::Plane:
        case MeshKind::Pitch:
            return 0.7071068f;
    }
    return 1.f;
}

}  // namespace tg

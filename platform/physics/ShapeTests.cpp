/*
 * Answers overlap and ray questions about spheres and oriented boxes in world space. ShapesOverlap
 * and RayHitsShape pick a test by shape kind. Box tests rely on orthonormal axes, so that the
 * transpose of the axes matrix is its inverse. Ray directions must have unit length, since
 * RaySphere leaves out the quadratic's leading factor. AabbsOverlap reads just the stored bounds,
 * so ComputeAabb has to run after a shape changes and before that call.
 */
#include "ShapeTests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tg {

namespace {
// Added to the absolute rotation terms of the box-box test so that nearly parallel edges, whose cross
// product is almost zero, do not report a false separation through rounding.
constexpr float kParallelEpsilon = 1e-6f;

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
    const Vec3 d = b.center - a.center;
    const float r = a.radius + b.radius;
    // Comparing squares avoids a root, and touching counts: radii 1 and 2 at distance 3 give 9 <=
    // 9.
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(const WorldShape& sphere, const WorldShape& box) {
    const Vec3 local = glm::transpose(box.axes) * (sphere.center - box.center);
    // Clamping yields the box point nearest the sphere's center. A center inside the box is its
    // own nearest point, so d is zero and the shapes overlap.
    const Vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const Vec3 d = local - closest;
    return glm::dot(d, d) <= sphere.radius * sphere.radius;
}

// Separating axis test of two oriented boxes: the 3 face axes of each and the 9 edge-edge cross axes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Entry [i][j] is the share of b's axis j along a's axis i, which lets all later sums
            // run in a's frame.
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(R[i][j]) + kParallelEpsilon;
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        // The reach of b along a's axis i: a cube of half size 1 turned 45 degrees about z reaches
        // about 1.414 along x.
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float rb = eb[j];
        // The center offset is known in a's frame, so R turns it onto b's axis j.
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis tested is a's axis i crossed with b's axis j. It is perpendicular to both,
            // so just the other two half sizes of each box count. It is not normalized, which is
            // harmless because both sides of the comparison scale alike.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

std::optional<ShapeRayHit> RaySphere(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance) {
    const Vec3 m = origin - s.center;
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0.f) return std::nullopt;  // starts inside (or on) the sphere
    const float b = glm::dot(m, dir);
    if (b > 0.f) return std::nullopt;  // outside and pointing away
    const float disc = b * b - c;
    if (disc < 0.f) return std::nullopt;
    // The smaller root is the entry point. For radius 1 and a ray starting 3 away, aimed at the
    // center, c is 8, b is -3 and disc is 1, so t is 2.
    const float t = std::max(0.f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    const Vec3 n = origin + dir * t - s.center;
    const float len = glm::length(n);
    return ShapeRayHit{t, len > 0.f ? n / len : -dir};
}

// Cuts the ray with the three pairs of parallel faces in the box's frame. The ray is inside the
// box between the latest entry and the earliest exit.
std::optional<ShapeRayHit> RayBox(const WorldShape& box, Vec3 origin, Vec3 dir, float maxDistance) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const Vec3 o = toLocal * (origin - box.center);
    const Vec3 d = toLocal * dir;
    const Vec3& h = box.halfExtents;
    if (std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return std::nullopt;

    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 1.f;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a component this small could give infinity or NaN, so such an axis is
        // decided by the origin alone.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) return std::nullopt;  // parallel to this slab and outside it
            continue;
        }
        const float inv = 1.f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        float faceSign = -1.f;  // entering through the -i face when moving along +i
        // Moving along -i, the ray meets the +i face first, so the distances are swapped and the
        // normal flips.
        if (t1 > t2) {
            std::swap(t1, t2);
            faceSign = 1.f;
        }
        // The last slab entered holds the face that is hit. With h.x 1 and a start at x = -3
        // moving along +x, t1 is 2, t2 is 4 and the normal is -x.
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = faceSign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    // The origin is outside the box, so a negative entry means the whole box lies behind it.
    if (axis < 0 || tEnter < 0.f || tEnter > maxDistance) return std::nullopt;
    return ShapeRayHit{tEnter, box.axes[axis] * sign};
}
}  // namespace

void WorldShape::ComputeAabb() {
    Vec3 extent;
    if (kind == ShapeKind::Sphere) {
        extent = Vec3(radius);
    } else {
        // Each world extent is the sum of the box's half sizes projected on that world axis.
        for (int w = 0; w < 3; ++w)
            extent[w] = std::abs(axes[0][w]) * halfExtents.x + std::abs(axes[1][w]) * halfExtents.y +
                        std::abs(axes[2][w]) * halfExtents.z;
    }
    aabbMin = center - extent;
    aabbMax = center + extent;
}

bool AabbsOverlap(const WorldShape& a, const WorldShape& b) {
    return a.aabbMin.x <= b.aabbMax.x && b.aabbMin.x <= a.aabbMax.x && a.aabbMin.y <= b.aabbMax.y &&
           b.aabbMin.y <= a.aabbMax.y && a.aabbMin.z <= b.aabbMax.z && b.aabbMin.z <= a.aabbMax.z;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Sphere) return SphereSphere(a, b);
    if (a.kind == ShapeKind::Sphere) return SphereBox(a, b);
    // SphereBox expects the sphere first; overlap is symmetric, so swapping the arguments does not
    // change the answer.
    if (b.kind == ShapeKind::Sphere) return SphereBox(b, a);
    return BoxBox(a, b);
}

std::optional<ShapeRayHit> RayHitsShape(const WorldShape& shape, Vec3 origin, Vec3 direction,
                                        float maxDistance) {
    return shape.kind == ShapeKind::Sphere ? RaySphere(shape, origin, direction, maxDistance)
                                           : RayBox(shape, origin, direction, maxDistance);
}

}  // namespace tg

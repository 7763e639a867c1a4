// Exact geometric tests on collider shapes placed in the world: overlap of two shapes (sphere-sphere,
// sphere-box, box-box by separating axes) and the first hit of a ray. Boxes are oriented; every size is
// in world units (the collider's size times its object's scale). No engine state, no Bullet.
#pragma once

#include <optional>

#include "runtime/Math.h"

namespace tg {

enum class ShapeKind : unsigned char { Sphere, Box };

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center{0.f};
    glm::mat3 axes{1.f};    // columns: the box's local x, y, z axes in world space (unit length)
    Vec3 halfExtents{0.f};  // boxes
    float radius = 0.f;     // spheres
    Vec3 aabbMin{0.f}, aabbMax{0.f};

    // Fills aabbMin/aabbMax from the other fields.
    void ComputeAabb();
};

struct ShapeRayHit {
    float distance = 0.f;  // along the unit ray direction
    Vec3 normal{0.f};      // outward surface normal at the hit
};

bool AabbsOverlap(const WorldShape& a, const WorldShape& b);
// True when the two solids share at least one point (touching counts).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
// The entry point of a ray (unit `direction`) within [0, maxDistance]. A ray that starts inside the
// shape does not hit it, as in common engines.
std::optional<ShapeRayHit> RayHitsShape(const WorldShape& shape, Vec3 origin, Vec3 direction,
                                        float maxDistance);

}  // namespace tg

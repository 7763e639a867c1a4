/*
 * Cleans each radius before it is stored, so radius_ stays finite and at least kMinShapeSize; NaN
 * or infinity becomes 0.5, a negative value the minimum.
 */
#include "SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "PhysicsTuning.h"

namespace tg {

namespace {
float SafeRadius(float r) {
    return std::isfinite(r) ? std::max(r, physics_tuning::kMinShapeSize) : 0.5f;
}
}  // namespace

SphereCollider::SphereCollider(const SphereDef& def)
    : Collider(def.center, def.isTrigger, def.enabled, def.raycastTarget), radius_(SafeRadius(def.radius)) {}

void SphereCollider::SetRadius(float radius) {
    radius_ = SafeRadius(radius);
    ShapeChanged();
}

}  // namespace tg

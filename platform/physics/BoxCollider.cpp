/*
 * Keeps a box's size usable and reports later changes to the physics scene.
 */
#include "BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "PhysicsTuning.h"

namespace tg {

namespace {
// Each axis is treated alone: NaN becomes 1, while 0 or -2 becomes kMinShapeSize.
Vec3 SafeSize(Vec3 s) {
    for (int i = 0; i < 3; ++i)
        s[i] = std::isfinite(s[i]) ? std::max(s[i], physics_tuning::kMinShapeSize) : 1.f;
    return s;
}
}  // namespace

BoxCollider::BoxCollider(const BoxDef& def)
    : Collider(def.center, def.isTrigger, def.enabled, def.raycastTarget), size_(SafeSize(def.size)) {}

void BoxCollider::SetSize(Vec3 size) {
    size_ = SafeSize(size);
    ShapeChanged();
}

}  // namespace tg

/*
 * Holds the state that all collider shapes share and tells the physics scene when the trigger
 * flag, enabled flag, center, shape or object activity changes. OnAttached finds the scene and
 * registers the collider, and OnDetached removes it. Outside that span physics_ is null and
 * setters just store their value.
 */
#include "Collider.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "PhysicsWorld.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "src/PhysicsScene.h"

namespace tg {

namespace {
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Collider::Collider(Vec3 center, bool isTrigger, bool enabled, bool raycastTarget)
    : center_(Finite(center) ? center : Vec3(0.f)),
      isTrigger_(isTrigger),
      enabled_(enabled),
      raycastTarget_(raycastTarget) {}

Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (physics_) physics_->scene().ColliderFlagsChanged(*this);
}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (physics_) physics_->scene().ColliderFlagsChanged(*this);
}

void Collider::SetRaycastTarget(bool target) {
    // Unlike the two flags above, this one is stored without notifying the scene.
    raycastTarget_ = target;
}

void Collider::SetCenter(Vec3 center) {
    // A non-finite center leaves the current one in place, whereas the constructor falls back to
    // zero.
    if (!Finite(center)) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (physics_) physics_->scene().ColliderShapeChanged(*this);
}

void Collider::OnAttached() {
    physics_ = &world().GetSystem<PhysicsWorld>();
    physics_->scene().AddCollider(*this);
}

void Collider::OnActivated(bool active) {
    if (physics_) physics_->scene().SetObjectActive(*this, active);
}

void Collider::OnDetached() {
    if (physics_) physics_->scene().RemoveCollider(*this);
    physics_ = nullptr;
}

void Collider::DumpState(nlohmann::json& entry) const {
    entry["colliders"].push_back({{"shape", shapeName()}, {"trigger", isTrigger_}, {"enabled", enabled_}});
}

}  // namespace tg

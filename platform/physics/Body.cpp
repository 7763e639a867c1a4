/*
 * Keeps a body's settings in def_ and passes motion calls on to the Bullet rigid body held by its
 * proxy. Without a proxy that has a rigid body, velocities read as zero and motion calls do
 * nothing, while changed settings still land in def_. Attaching registers the body with the
 * physics scene and detaching removes it; in between, changes of kinematic mode or gravity are
 * reported to that scene. Vectors are checked to be finite before they reach Bullet.
 */
#include "Body.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "PhysicsTuning.h"
#include "PhysicsWorld.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "src/ColliderProxy.h"
#include "src/PhysicsScene.h"

namespace tg {

namespace {
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Replaces unusable settings: a mass of 0 or NaN becomes 1, while a mass of 0.00001 is raised to
// kMinMass.
BodyDef Sanitized(BodyDef d) {
    if (!std::isfinite(d.mass) || d.mass <= 0.f)
        d.mass = 1.f;
    else if (d.mass < physics_tuning::kMinMass)
        d.mass = physics_tuning::kMinMass;
    if (!std::isfinite(d.linearDamping) || d.linearDamping < 0.f) d.linearDamping = 0.f;
    if (!std::isfinite(d.angularDamping) || d.angularDamping < 0.f) d.angularDamping = 0.f;
    // Only NaN is replaced: a negative value means no limit, and no finite speed exceeds an
    // infinite one.
    if (std::isnan(d.maxAngularSpeed)) d.maxAngularSpeed = 7.f;
    if (!std::isfinite(d.friction) || d.friction < 0.f) d.friction = 0.f;
    if (!std::isfinite(d.rollingFriction) || d.rollingFriction < 0.f) d.rollingFriction = 0.f;
    if (!std::isfinite(d.restitution) || d.restitution < 0.f) d.restitution = 0.f;
    return d;
}
}  // namespace

Body::Body(const BodyDef& def) : def_(Sanitized(def)) {}

Body::~Body() = default;

Vec3 Body::velocity() const {
    return proxy_ && proxy_->rigid ? ToVec(proxy_->rigid->getLinearVelocity()) : Vec3(0.f);
}

Vec3 Body::angularVelocity() const {
    return proxy_ && proxy_->rigid ? ToVec(proxy_->rigid->getAngularVelocity()) : Vec3(0.f);
}

void Body::SetVelocity(Vec3 velocity) {
    if (!proxy_ || !proxy_->rigid || def_.isKinematic) return;
    if (!Finite(velocity)) {
        world().console().Engine("Body on '" + gameObject().name() + "': velocity must be finite; ignored");
        return;
    }
    proxy_->rigid->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect.
    proxy_->rigid->activate(true);
}

void Body::SetAngularVelocity(Vec3 velocity) {
    if (!proxy_ || !proxy_->rigid || def_.isKinematic) return;
    if (!Finite(velocity)) {
        world().console().Engine("Body on '" + gameObject().name() +
                                 "': angular velocity must be finite; ignored");
        return;
    }
    const float speed = glm::length(velocity);
    // Scaling the whole vector keeps the spin axis: a speed of 14 under a limit of 7 halves each
    // component. A limit of 0 gives no spin.
    if (def_.maxAngularSpeed >= 0.f && speed > def_.maxAngularSpeed) velocity *= def_.maxAngularSpeed / speed;
    proxy_->rigid->setAngularVelocity(ToBt(velocity));
    proxy_->rigid->activate(true);
}

void Body::SetMaxAngularSpeed(float radiansPerSecond) {
    if (std::isnan(radiansPerSecond)) return;
    def_.maxAngularSpeed = radiansPerSecond;
    // The new limit is already stored at this point; only slowing the current spin needs a dynamic
    // body with a proxy.
    if (!proxy_ || !proxy_->rigid || def_.isKinematic || radiansPerSecond < 0.f) return;
    const btVector3 w = proxy_->rigid->getAngularVelocity();
    const float speed = w.length();
    if (speed > radiansPerSecond) proxy_->rigid->setAngularVelocity(w * (radiansPerSecond / speed));
}

void Body::SetKinematic(bool kinematic) {
    if (def_.isKinematic == kinematic) return;
    // Stored before the call below, so the body handed to the scene already carries the new mode.
    def_.isKinematic = kinematic;
    if (physics_) physics_->scene().BodyModeChanged(*this, true);
}

void Body::SetUseGravity(bool use) {
    if (def_.useGravity == use) return;
    def_.useGravity = use;
    if (physics_) physics_->scene().BodyModeChanged(*this, false);
}

void Body::AddForce(Vec3 force, ForceMode mode) {
    if (!proxy_ || !proxy_->rigid || def_.isKinematic) return;
    if (!Finite(force)) {
        world().console().Engine("Body on '" + gameObject().name() + "': force must be finite; ignored");
        return;
    }
    btRigidBody& rb = *proxy_->rigid;
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying here cancels it: 3 m/s² on 2 kg
            // is applied as 6 N.
            rb.applyCentralForce(ToBt(force * def_.mass));
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Added straight to the velocity, so mass plays no part, unlike the impulse above.
            rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force));
            break;
    }
    rb.activate(true);
}

void Body::Halt() {
    if (!proxy_ || !proxy_->rigid) return;
    proxy_->rigid->setLinearVelocity(btVector3(0, 0, 0));
    proxy_->rigid->setAngularVelocity(btVector3(0, 0, 0));
    // Forces left over from AddForce would otherwise set the body moving again at the next step.
    proxy_->rigid->clearForces();
}

void Body::Sleep() {
    if (!proxy_ || !proxy_->rigid || def_.isKinematic) return;
    // Motion is cleared first, so that a later wake-up does not resume the old velocity.
    Halt();
    proxy_->rigid->setActivationState(ISLAND_SLEEPING);
}

void Body::WakeUp() {
    if (proxy_ && proxy_->rigid) proxy_->rigid->activate(true);
}

bool Body::IsSleeping() const {
    return proxy_ && proxy_->rigid && proxy_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void Body::OnAttached() {
    physics_ = &world().GetSystem<PhysicsWorld>();
    physics_->scene().AttachBody(*this);
}

void Body::OnDetached() {
    if (physics_) physics_->scene().DetachBody(*this);
    physics_ = nullptr;
}

void Body::DumpState(nlohmann::json& entry) const {
    const Vec3 v = velocity();
    const Vec3 w = angularVelocity();
    entry["body"] = {{"velocity", {v.x, v.y, v.z}},
                     {"angularVelocity", {w.x, w.y, w.z}},
                     {"kinematic", def_.isKinematic},
                     {"gravity", def_.useGravity},
                     {"sleeping", IsSleeping()}};
}

}  // namespace tg

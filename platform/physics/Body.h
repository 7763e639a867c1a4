// A rigid body: makes its object move under forces, gravity and contacts. Its shape is the one collider
// on the same object (exactly one; otherwise the body logs a line and takes no part). The physics step
// writes the body's pose back into the object's transform; setting the object's position or rotation
// teleports the body.
//
// A kinematic body is moved only by the game (through its object's transform), pushes dynamic bodies
// and takes no forces. Velocities are in metres (radians) per second, world frame.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"

namespace tg {

class PhysicsWorld;
struct ColliderProxy;

enum class ForceMode {
    Force,           // newtons, acting over the next physics step: velocity += force * step / mass
    Acceleration,    // metres per second squared over the next physics step, whatever the mass
    Impulse,         // newton-seconds, at once: velocity += impulse / mass
    VelocityChange,  // metres per second, at once, whatever the mass
};

struct BodyDef {
    float mass = 1.f;              // kilograms; below 0.0001 raised to it, zero or negative mean 1
    float linearDamping = 0.f;     // drag per second: each step scales velocity by 1 / (1 + drag * step)
    float angularDamping = 0.05f;  // the same for spin
    bool useGravity = true;
    bool isKinematic = false;
    float maxAngularSpeed = 7.f;       // radians per second, clamped after every step; negative: no limit
    float friction = 0.6f;             // multiplied with the other side's (static colliders count as 1)
    float rollingFriction = 0.f;       // resistance to rolling, scaled by the other side's friction
    float restitution = 0.f;           // bounciness, multiplied with the other side's (static: 1)
    bool continuousCollision = false;  // sweep fast motion so small balls do not tunnel through walls
};

class Body : public Component {
  public:
    explicit Body(const BodyDef& def = {});
    ~Body() override;

    const BodyDef& def() const { return def_; }
    float mass() const { return def_.mass; }

    Vec3 velocity() const;
    // Wakes the body. Ignored for kinematic bodies (they move with their object).
    void SetVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;
    // Clamped to maxAngularSpeed; wakes the body. Ignored for kinematic bodies.
    void SetAngularVelocity(Vec3 velocity);
    float maxAngularSpeed() const { return def_.maxAngularSpeed; }
    void SetMaxAngularSpeed(float radiansPerSecond);

    bool isKinematic() const { return def_.isKinematic; }
    // Switching either way stops the body (zero velocities).
    void SetKinematic(bool kinematic);
    bool useGravity() const { return def_.useGravity; }
    void SetUseGravity(bool use);

    // See ForceMode. Wakes the body; ignored for kinematic bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Zero linear and angular velocity, and drops forces not yet applied.
    void Halt();
    // Sleeping bodies are left out of the simulation until something touches or moves them.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void DumpState(nlohmann::json& entry) const override;

    // Engine use: the collider record this body drives (null while it has no usable collider).
    ColliderProxy* proxy() const { return proxy_; }

  protected:
    void OnAttached() override;
    void OnDetached() override;

  private:
    friend class PhysicsScene;
    BodyDef def_;
    PhysicsWorld* physics_ = nullptr;
    ColliderProxy* proxy_ = nullptr;
};

}  // namespace tg

// Simulation settings shared by the physics scene and the bare-Bullet benchmark, so both run the same
// simulation. Internal to the physics module.
#pragma once

#include <algorithm>
#include <cmath>

namespace tg::physics_tuning {

// A body sleeps after two seconds below both speeds (metres and radians per second), like common engines
// that put bodies under about 0.1 m/s to sleep. Bullet's defaults (0.8 m/s) would freeze rolling balls;
// much lower values keep damped balls crawling, and costing a full step, for many seconds. 0.3 rad/s is a
// 0.16 m ball rolling at 0.05 m/s.
inline constexpr float kSleepLinearSpeed = 0.05f;
inline constexpr float kSleepAngularSpeed = 0.3f;
// Static colliders have no material of their own: Bullet multiplies the two sides' friction and
// restitution, so 1 leaves the moving body's values in charge.
inline constexpr float kStaticFriction = 1.f;
inline constexpr float kStaticRestitution = 1.f;
// Continuous collision: a body is swept when it moves more than this share of its smallest half size in
// one step (slower bodies cannot pass through anything: contacts catch them), with a sphere of this
// share of that size.
inline constexpr float kCcdMotionShare = 1.f;
inline constexpr float kCcdSweptShare = 0.9f;
// The scene also registers Bullet's closed-form sphere-box collision algorithm for both orders and turns
// the gyroscopic term off for spheres; the benchmark's bare-Bullet world does the same.

// Sizes below this (metres) are raised to it so shapes never degenerate.
inline constexpr float kMinShapeSize = 1e-4f;
inline constexpr float kMinMass = 1e-4f;

// Bullet's damping d scales velocity by (1 - d)^dt per step; our drag k scales it by 1 / (1 + k * dt).
inline float BulletDamping(float drag, double step) {
    if (!(drag > 0.f) || !(step > 0.0)) return 0.f;
    const double keep = 1.0 / (1.0 + double(drag) * step);  // per step
    return float(std::clamp(1.0 - std::pow(keep, 1.0 / step), 0.0, 1.0));
}

}  // namespace tg::physics_tuning

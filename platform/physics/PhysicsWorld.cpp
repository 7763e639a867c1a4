/*
 * Forwards the world's physics calls to the PhysicsScene it owns, which holds the simulation
 * state. This layer adds only the filtering of unusable gravity and step values and the turning of
 * a screen point into a world ray. FixedStep runs the simulation, and LateFrame then sends the
 * exits left over from objects destroyed in the frame.
 */
#include "PhysicsWorld.h"

#include <cmath>

#include "runtime/Camera.h"
#include "runtime/World.h"
#include "src/PhysicsScene.h"

namespace tg {

PhysicsWorld::PhysicsWorld(World& world) : System(world), scene_(std::make_unique<PhysicsScene>(world)) {}

// Defined here because unique_ptr needs the complete PhysicsScene type to delete it, and the
// header only forward-declares it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return scene_->gravity();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        world().console().Engine("physics: gravity must be finite; kept the current value");
        return;
    }
    scene_->SetGravity(gravity);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                RaycastOptions options) {
    return scene_->Raycast(origin, direction, maxDistance, options);
}

std::optional<RaycastHit> PhysicsWorld::RaycastFromCamera(const Camera& camera, Vec2 screenPoint,
                                                          float maxDistance, RaycastOptions options) {
    const Ray ray = camera.ScreenPointToRay(screenPoint, world().screenSize());
    return scene_->Raycast(ray.origin, ray.direction, maxDistance, options);
}

std::optional<SphereCastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                      float maxDistance, const GameObject* ignore) const {
    return scene_->SphereCast(origin, radius, direction, maxDistance, ignore);
}

void PhysicsWorld::FixedStep(double dt) {
    // NaN fails the first comparison, so it is skipped like zero and negative steps.
    if (dt > 0.0 && std::isfinite(dt)) scene_->Step(dt);
}

void PhysicsWorld::LateFrame(float) {
    scene_->EndOfFrame();
}

}  // namespace tg

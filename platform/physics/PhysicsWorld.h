// The physics system of a world: get it with world.GetSystem<tg::PhysicsWorld>().
//
// Each physics step (FixedStep, after every behaviour's FixedUpdate) it
//   1. pushes transforms the game changed (teleports, moved parents, kinematic motion) into the simulation;
//   2. advances the simulation by exactly one step;
//   3. writes the dynamic bodies' poses back into their objects and clamps their spin;
//   4. delivers the events of the step to every behaviour (enabled or not) of each object involved that is
//      still alive and active: all OnTriggerEnter, then all OnTriggerStay (every step a pair overlaps, the
//      entering step included), then all OnTriggerExit, then OnCollisionEnter for solid pairs that started
//      touching. Within each group events are ordered by the objects' creation serials, so runs repeat.
// A pair ends when a collider is deactivated, disabled, destroyed or stops being a trigger; the partner
// then gets OnTriggerExit at the next step (for a destroyed partner: at the end of the frame it was
// destroyed in, while that object still exists).
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Math.h"
#include "runtime/System.h"

namespace tg {

class Camera;
class Collider;
class GameObject;
class PhysicsScene;

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};              // outward normal of the surface hit
    float distance = 0.f;          // from the ray origin, metres
    GameObject* object = nullptr;  // never null in a returned hit
    Collider* collider = nullptr;
    std::string tag;  // the object's tag
};

struct SphereCastHit {
    Vec3 point{0.f};               // where the moving sphere first touches the object
    Vec3 normal{0.f};              // outward normal of the object hit, at that point
    float fraction = 0.f;          // of the way from the start to the end of the cast, [0, 1]
    float distance = 0.f;          // travelled by the sphere's centre, metres
    GameObject* object = nullptr;  // never null in a returned hit
    Collider* collider = nullptr;
};

struct RaycastOptions {
    bool hitTriggers = true;  // trigger colliders stop the ray too
};

class PhysicsWorld : public System {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    Vec3 gravity() const;
    // Metres per second squared; default (0, -9.81, 0).
    void SetGravity(Vec3 gravity);

    // The nearest active, enabled ray-cast-target collider along the ray, or nothing. `direction` need not
    // be unit length. Rays starting inside a shape do not hit that shape.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      RaycastOptions options = {});
    // The ray from `camera` through a screen point (pixels, top left origin) of the world's screen.
    std::optional<RaycastHit> RaycastFromCamera(const Camera& camera, Vec2 screenPoint,
                                                float maxDistance = std::numeric_limits<float>::infinity(),
                                                RaycastOptions options = {});

    // The first solid collider that a sphere of `radius` moving from `origin` along `direction` (any
    // length) for `maxDistance` would touch, or nothing. Trigger colliders and the colliders of `ignore`
    // are passed through, and so are surfaces the sphere only grazes or already rests on (their normal
    // does not face the motion). It reads the poses of the last physics step and changes nothing in the
    // simulation, so it may be called at any time without altering a run.
    std::optional<SphereCastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                            const GameObject* ignore = nullptr) const;

    void FixedStep(double dt) override;
    void LateFrame(float dt) override;
    // After other systems in each phase, so the frame's destructions are known at LateFrame.
    int order() const override { return 1000; }

    // Engine use (components of this module).
    PhysicsScene& scene() { return *scene_; }

  private:
    std::unique_ptr<PhysicsScene> scene_;
};

}  // namespace tg

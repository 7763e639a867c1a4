// The physics scene's record of one collider (internal to the physics module): its Bullet shape and
// collision object (a rigid body when a Body uses the collider), the world-space size of the shape, and
// the pose last written to or read from Bullet together with the transform versions of the object's
// parent chain at that time, so unchanged objects cost no matrix work per step.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "physics/ShapeTests.h"
#include "runtime/Math.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;

namespace tg {

class Body;
class Collider;
class GameObject;

struct ColliderProxy {
    ColliderProxy();
    ~ColliderProxy();  // where the Bullet types are complete

    uint32_t id = 0;  // creation order in the scene; part of the stable pair keys
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Body* body = nullptr;  // the Body that uses this collider as its shape, if any
    ShapeKind kind = ShapeKind::Sphere;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> bullet;  // a btRigidBody when `rigid` is set
    btRigidBody* rigid = nullptr;

    // Shape size in world units: the collider's dimensions times the object's lossy scale.
    Vec3 scale{1.f};
    Vec3 scaledCenter{0.f};
    float radius = 0.f;
    Vec3 halfExtents{0.f};

    // Pose of the collision object (object pose plus the scaled centre offset) last synced either way.
    Vec3 syncedPosition{0.f};
    Quat syncedRotation{1.f, 0.f, 0.f, 0.f};
    // The object's parent chain (itself first) and each link's transform version at the last sync.
    struct ChainLink {
        const GameObject* object = nullptr;
        uint64_t version = 0;
    };
    static constexpr size_t kMaxChain = 8;  // deeper chains are compared by pose every step
    std::array<ChainLink, kMaxChain> chain{};
    uint8_t chainLength = 0;  // 0: nothing recorded (or too deep)

    // Change stamps on the scene's clock: the pose last written either way, the last joining of the
    // Bullet world, and the pose `worldShape` was computed for.
    uint64_t poseStamp = 0;
    uint64_t joinStamp = 0;
    uint64_t shapeStamp = ~uint64_t(0);
    WorldShape worldShape;

    bool objectActive = false;  // between OnActivated(true) and OnActivated(false)
    bool ignored = false;       // an extra collider on an object whose Body already has one
    bool inWorld = false;
    bool wasAwake = true;  // dynamic bodies: awake at the last read-back
    // Filtering state captured when added to the Bullet world (a change re-adds the object).
    bool trigger = false;
    bool dynamic = false;
};

}  // namespace tg

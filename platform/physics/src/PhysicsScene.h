// The simulation behind PhysicsWorld (internal to the physics module): owns the Bullet world and one
// ColliderProxy per collider, keeps Bullet in step with the scene objects, runs the step, finds trigger
// overlaps and new contacts, and delivers their events. Components call it from their engine hooks.
//
// Filtering: Bullet only sees solid pairs with at least one dynamic body (our own broadphase filter), so it
// never builds contacts for triggers. Trigger overlaps are found by our own pass over the few triggers,
// with exact shape tests on the poses after the step; that covers trigger/trigger and static/kinematic
// pairs, which Bullet's default filtering skips.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "OverlapTracker.h"
#include "physics/PhysicsWorld.h"
#include "physics/ShapeTests.h"

namespace tg {

class Body;
class Collider;
class World;
struct ColliderProxy;

class PhysicsScene {
  public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // --- component hooks ---
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void SetObjectActive(Collider& collider, bool active);
    // isTrigger or enabled changed.
    void ColliderFlagsChanged(Collider& collider);
    // Size or centre changed.
    void ColliderShapeChanged(Collider& collider);
    void AttachBody(Body& body);
    void DetachBody(Body& body);
    // isKinematic (re-adds the body and stops it) or useGravity changed.
    void BodyModeChanged(Body& body, bool kinematicChanged);

    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);

    // --- frame ---
    void Step(double dt);
    void EndOfFrame();
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastOptions options);
    std::optional<SphereCastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                            const GameObject* ignore) const;

  private:
    struct Bullet;

    ColliderProxy* ProxyOf(const Collider& collider) const;
    void Build(ColliderProxy& p);
    void BuildShape(ColliderProxy& p);
    void ApplyBodyMode(ColliderProxy& p);
    void Refresh(ColliderProxy& p);
    void AddToBullet(ColliderProxy& p);
    void RemoveFromBullet(ColliderProxy& p);
    void Readd(ColliderProxy& p);

    void PushTransforms();
    void PushPose(ColliderProxy& p);
    void ReadBack();
    void RecordChain(ColliderProxy& p) const;
    void Moved(ColliderProxy& p);
    bool ChainUnchanged(const ColliderProxy& p) const;
    bool MakePair(const ColliderProxy& x, const ColliderProxy& y, PairEntry& out) const;
    void FindTriggerPairs(std::vector<PairEntry>& out);
    void FindContacts(std::vector<PairEntry>& out);
    void Dispatch(const std::vector<PhysicsEvent>& events);
    void Deliver(PhysicsEvent::Kind kind, GameObject& self, GameObject& other);

    World& world_;
    std::unique_ptr<Bullet> bullet_;
    Vec3 gravity_{0.f, -9.81f, 0.f};
    std::vector<std::unique_ptr<ColliderProxy>> proxies_;  // creation order
    std::vector<ColliderProxy*> inWorld_;                  // in the Bullet world, in order of joining
    uint32_t nextId_ = 1;
    bool aabbsStale_ = false;  // bodies moved by the step since Bullet's AABBs were last computed
    // Change clock for the stamps in ColliderProxy; lastPass_ is the stamp of the last trigger pass.
    uint64_t clock_ = 0;
    uint64_t lastPass_ = 0;

    OverlapTracker tracker_;
    // Per-step scratch, kept to avoid allocations.
    std::vector<PairEntry> found_;
    std::vector<PhysicsEvent> events_;
    std::vector<PhysicsEvent> lateEvents_;
    std::vector<ColliderProxy*> participants_;
    std::vector<ColliderProxy*> rescaled_;
    std::vector<uint32_t> triggerIndices_;
};

}  // namespace tg

/*
 * Mirrors each attached collider into a Bullet world through a ColliderProxy and turns the results
 * into object poses, events and cast hits. The component hooks build or change a proxy's Bullet
 * object, and Refresh then decides whether it belongs in the world. A step pushes the game's
 * transforms in, advances Bullet once, reads dynamic poses back, and passes sorted trigger and
 * contact pairs to the tracker, whose events are dispatched last. One rising clock stamps poses,
 * joins and trigger passes, so that overlap answers for colliders that have not changed can be
 * reused.
 */
#include "PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ColliderProxy.h"
#include "physics/Body.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsTuning.h"
#include "physics/SphereCollider.h"
#include "runtime/Behaviour.h"
#include "runtime/GameClock.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace tg {

namespace tuning = physics_tuning;

ColliderProxy::ColliderProxy() = default;
// Members are destroyed in reverse order of declaration, so `bullet` goes before the `shape` it
// points to. Keep that order in the struct.
ColliderProxy::~ColliderProxy() = default;

namespace {

// Broadphase groups. Masks accept everything: PairFilter decides which pairs Bullet sees.
constexpr int kGroupDynamic = 1;
constexpr int kGroupKinematic = 2;
constexpr int kGroupStatic = 4;
constexpr int kGroupTrigger = 8;
constexpr int kMaskAll = -1;
// Rays without a finite length stop here (metres): far beyond any table.
constexpr float kMaxRayLength = 1e4f;

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Quat takes w first and btQuaternion takes it last; mixing them up would still compile and give
// wrong rotations.
Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

ColliderProxy* ProxyFrom(const btCollisionObject* object) {
    return object ? static_cast<ColliderProxy*>(object->getUserPointer()) : nullptr;
}
ColliderProxy* ProxyFrom(const btBroadphaseProxy* proxy) {
    return ProxyFrom(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// False once DetachBody has cleared `body`, even though `rigid` still exists, so `rigid` alone
// does not prove that a body is dynamic.
bool IsDynamic(const ColliderProxy& p) {
    return p.rigid && p.body && !p.body->def().isKinematic;
}

// Which pairs Bullet itself handles: solid pairs with at least one dynamic body, on different objects.
// Triggers never reach Bullet's narrowphase; their overlaps come from our own exact pass.
struct PairFilter : btOverlapFilterCallback {
    // Reads `trigger` and `dynamic` as captured by AddToBullet, not the components' current
    // values. Bullet keeps the pairs it has accepted, so a change of either flag has to go through
    // removal and re-adding.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ColliderProxy* a = ProxyFrom(p0);
        const ColliderProxy* b = ProxyFrom(p1);
        if (!a || !b)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        if (a->object == b->object || a->trigger || b->trigger) return false;
        // Kinematic against static or kinematic gets no pair, so it produces no contact manifold
        // and no OnCollisionEnter either.
        return a->dynamic || b->dynamic;
    }
};

// Takes the pose from Bullet, not from the GameObject, so a move by the game shows up only after
// PushTransforms. Only the size field of the proxy's kind is written.
void MakeWorldShape(const ColliderProxy& p, WorldShape& out) {
    const btTransform& t = p.bullet->getWorldTransform();
    out.kind = p.kind;
    out.center = ToVec(t.getOrigin());
    if (p.kind == ShapeKind::Sphere) {
        out.radius = p.radius;
    } else {
        const btMatrix3x3& m = t.getBasis();
        // Column c of the basis is the box's local axis c in world space: after a 90 degree turn
        // about z, column 0 is (0, 1, 0).
        for (int c = 0; c < 3; ++c) out.axes[c] = ToVec(m.getColumn(c));
        out.halfExtents = p.halfExtents;
    }
    out.ComputeAabb();
}

// Broadphase ray walk keeping the nearest exact hit among the colliders the options allow.
struct RayCollector : btBroadphaseRayCallback {
    // Fills the inverse direction, signs and length that Bullet's tree walk uses to reject boxes.
    // A zero component gets BT_LARGE_FLOAT to avoid a division by zero: dir (0, -1, 0) gives
    // inverses (BT_LARGE_FLOAT, -1, BT_LARGE_FLOAT) and signs 0, 1, 0.
    RayCollector(Vec3 origin, Vec3 dir, float reach, RaycastOptions options)
        : origin(origin), dir(dir), options(options), bestDistance(reach) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = reach;
    }

    // Returns true in every case so that the walk goes on. Each hit lowers bestDistance, which
    // limits the exact tests that follow, so a farther collider cannot replace a nearer one.
    bool process(const btBroadphaseProxy* proxy) override {
        const ColliderProxy* p = ProxyFrom(proxy);
        if (!p || !p->inWorld || !p->object->alive() || !p->collider->raycastTarget()) return true;
        if (p->trigger && !options.hitTriggers) return true;
        // Computed anew because the proxy's cached worldShape is refreshed only by the trigger
        // pass and may lag behind the pose.
        WorldShape shape;
        MakeWorldShape(*p, shape);
        const auto hit = RayHitsShape(shape, origin, dir, bestDistance);
        if (!hit) return true;
        // The distance limit is inclusive, so a second hit at the same distance gets this far. If
        // ids 3 and 7 both hit at 2.0, 3 wins whichever is visited first, and the result does not
        // depend on the tree's layout.
        if (best && hit->distance == bestDistance && p->id > best->id) return true;  // ties: older collider
        best = p;
        bestDistance = hit->distance;
        normal = hit->normal;
        return true;
    }

    Vec3 origin, dir;
    RaycastOptions options;
    const ColliderProxy* best = nullptr;
    float bestDistance;
    Vec3 normal{0.f};
};

// Bullet's closest-hit sweep, passing through triggers, one object's colliders and contacts whose normal
// does not face the motion (a ball resting on the cloth touches it from the start).
struct SweepCollector : btCollisionWorld::ClosestConvexResultCallback {
    SweepCollector(const btVector3& from, const btVector3& to, const GameObject* ignore)
        : ClosestConvexResultCallback(from, to), ignore(ignore), motion((to - from).normalized()) {}

    // Replaces Bullet's group and mask test. A null `ignore` excludes nothing, since a proxy has
    // its object from creation on.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderProxy* p = ProxyFrom(proxy);
        return p && p->inWorld && !p->trigger && p->object != ignore && p->object->alive();
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Returning the current fraction unchanged drops this hit and keeps the best one so far. A
        // ball moving along (1, 0, 0) on a floor with normal (0, 1, 0) gives 0 and passes; moving
        // along (0.6, -0.8, 0) it gives -0.8 and the floor counts.
        if (normal.dot(motion) > -1e-3f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const GameObject* ignore;
    btVector3 motion;
};

float SmallestSize(const ColliderProxy& p) {
    return p.kind == ShapeKind::Sphere ? p.radius
                                       : std::min({p.halfExtents.x, p.halfExtents.y, p.halfExtents.z});
}

}  // namespace

// Members stand in order of dependency: the dispatcher points to the config, and the world to the
// dispatcher, broadphase and solver. `world` comes last so that it is destroyed first, while
// everything it points to still exists.
struct PhysicsScene::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // Balls against table boxes are the most common pair: Bullet's closed-form sphere-box test instead of
    // the general convex (GJK) one it uses by default, several times cheaper.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    Bullet() {
        // Tells the algorithm that the sphere is the second object of the pair when the box comes
        // first.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Sleeping and static objects keep their AABBs; objects the game moves get updateSingleAabb.
        world.setForceUpdateAllAabbs(false);
    }
};

PhysicsScene::PhysicsScene(World& world) : world_(world), bullet_(std::make_unique<Bullet>()) {
    bullet_->world.setGravity(ToBt(gravity_));
}

// Takes the Bullet objects out of the world before the proxies that own them are freed, looping
// over a copy because RemoveFromBullet erases from inWorld_. Back pointers in the components are
// cleared so that they do not point to freed proxies.
PhysicsScene::~PhysicsScene() {
    // Normally empty: every collider detaches before the world's systems go.
    for (ColliderProxy* p : std::vector<ColliderProxy*>(inWorld_)) RemoveFromBullet(*p);
    for (auto& p : proxies_) {
        if (p->collider) p->collider->proxy_ = nullptr;
        if (p->body) p->body->proxy_ = nullptr;
    }
    proxies_.clear();
}

ColliderProxy* PhysicsScene::ProxyOf(const Collider& collider) const {
    return collider.proxy_;
}

// ---------------------------------------------------------------- component hooks

void PhysicsScene::AddCollider(Collider& collider) {
    // Allocated on its own because the component, inWorld_ and Bullet's user pointer all keep its
    // address, which must not change when proxies_ grows.
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.id = nextId_++;
    p.collider = &collider;
    p.object = &collider.gameObject();
    // Whatever is not a BoxCollider counts as a sphere, and BuildShape casts accordingly. A new
    // shape class needs its own case in both places.
    p.kind = dynamic_cast<BoxCollider*>(&collider) ? ShapeKind::Box : ShapeKind::Sphere;
    collider.proxy_ = &p;
    proxies_.push_back(std::move(owned));

    GameObject& o = *p.object;
    if (Body* body = o.GetComponent<Body>()) {
        // The first collider keeps the Body. The extra one stays registered but is not built, and
        // `ignored` makes the other hooks pass over it.
        if (body->proxy_) {
            world_.console().Engine("object '" + o.name() +
                                    "' has a Body with a collider already; its extra " +
                                    collider.shapeName() + " collider is ignored");
            p.ignored = true;
            return;
        }
        // Binds a Body that was attached before its collider; AttachBody handles the other order.
        // With several colliders and no bound Body, the new one is built as a static collider.
        if (o.GetComponents<Collider>().size() == 1) {
            p.body = body;
            body->proxy_ = &p;
        }
    }
    // A new proxy's objectActive is still false, so this only prepares the Bullet object; it joins
    // the world at SetObjectActive(true).
    Build(p);
}

// The Bullet world, the tracker and the components must let go of the proxy before erase_if frees
// it. Forget sends no exits, as later events would refer to an object that is being freed.
void PhysicsScene::RemoveCollider(Collider& collider) {
    ColliderProxy* p = ProxyOf(collider);
    if (!p) return;
    if (p->inWorld) RemoveFromBullet(*p);
    tracker_.Forget(p->id);
    if (p->body) p->body->proxy_ = nullptr;
    collider.proxy_ = nullptr;
    std::erase_if(proxies_, [p](const std::unique_ptr<ColliderProxy>& q) { return q.get() == p; });
}

void PhysicsScene::SetObjectActive(Collider& collider, bool active) {
    if (ColliderProxy* p = ProxyOf(collider)) {
        p->objectActive = active;
        Refresh(*p);
    }
}

// Refresh deals with enabling and disabling. A trigger switch on a collider that stays in the
// world needs a re-add to capture the flag again; if Refresh has just added it, the captured flag
// already matches and nothing more happens.
void PhysicsScene::ColliderFlagsChanged(Collider& collider) {
    ColliderProxy* p = ProxyOf(collider);
    if (!p || p->ignored) return;
    Refresh(*p);
    if (p->inWorld && p->trigger != collider.isTrigger()) Readd(*p);
}

void PhysicsScene::ColliderShapeChanged(Collider& collider) {
    ColliderProxy* p = ProxyOf(collider);
    if (p && !p->ignored && p->bullet) Build(*p);
}

// The collider was built as a static object when it arrived without a Body, so binding one calls
// Build to replace it with a btRigidBody.
void PhysicsScene::AttachBody(Body& body) {
    GameObject& o = body.gameObject();
    const std::vector<Collider*> colliders = o.GetComponents<Collider>();
    if (colliders.size() > 1) {
        world_.console().Engine("Body on '" + o.name() + "' needs exactly one collider, found " +
                                std::to_string(colliders.size()) + "; it takes no part");
        return;
    }
    if (colliders.empty()) return;  // bound when its collider is added
    ColliderProxy* p = ProxyOf(*colliders.front());
    if (!p || p->ignored) return;
    if (p->body) {
        world_.console().Engine("object '" + o.name() + "' already has a Body; the extra one takes no part");
        return;
    }
    p->body = &body;
    body.proxy_ = p;
    Build(*p);
}

// Afterwards `rigid` is still set and the captured `dynamic` may still be true while `body` is
// null, which is why ReadBack tests `body` before using it.
void PhysicsScene::DetachBody(Body& body) {
    // Only happens while the object is destroyed: its collider goes with it, so the Bullet body stays.
    if (body.proxy_) body.proxy_->body = nullptr;
    body.proxy_ = nullptr;
}

void PhysicsScene::BodyModeChanged(Body& body, bool kinematicChanged) {
    ColliderProxy* p = body.proxy_;
    if (!p || !p->rigid) return;
    // Other mode changes are applied in place. The wake-up matters for a sleeping body, which
    // would otherwise not react to gravity being switched on.
    if (!kinematicChanged) {
        ApplyBodyMode(*p);
        if (IsDynamic(*p)) p->rigid->activate(true);
        return;
    }
    // A switch between kinematic and dynamic has to leave and rejoin the world, because the group
    // and the pair filter depend on the `dynamic` flag captured when the body is added.
    const bool wasIn = p->inWorld;
    if (wasIn) RemoveFromBullet(*p);
    ApplyBodyMode(*p);
    p->rigid->setLinearVelocity(btVector3(0, 0, 0));
    p->rigid->setAngularVelocity(btVector3(0, 0, 0));
    p->rigid->clearForces();
    // Bullet derives a kinematic body's velocity from the difference between this pose and the
    // current one, so an old value would give it a sudden speed.
    p->rigid->setInterpolationWorldTransform(p->rigid->getWorldTransform());
    if (wasIn) AddToBullet(*p);
}

// Bullet hands new gravity only to awake bodies in its world. The loop also reaches sleeping
// bodies and those currently outside, and wakes them because their resting state may no longer
// hold.
void PhysicsScene::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    bullet_->world.setGravity(ToBt(gravity));
    for (auto& p : proxies_)
        if (IsDynamic(*p) && p->body->def().useGravity) {
            p->rigid->setGravity(ToBt(gravity));
            p->rigid->activate(true);
        }
}

// ---------------------------------------------------------------- building Bullet objects

void PhysicsScene::BuildShape(ColliderProxy& p) {
    const Vec3 scale = p.object->lossyScale();
    const Vec3 absScale = glm::abs(scale);
    // The signed scale applies to the centre, so a mirrored object mirrors its offset, while sizes
    // use the absolute scale. With centre x 0.5, size x 2 and scale x -3, scaledCenter.x is -1.5
    // and halfExtents.x is 3. PushTransforms compares the stored scale to notice when a rebuild is
    // due.
    p.scale = scale;
    p.scaledCenter = p.collider->center() * scale;
    if (p.kind == ShapeKind::Sphere) {
        const float r = static_cast<const SphereCollider*>(p.collider)->radius() *
                        std::max({absScale.x, absScale.y, absScale.z});
        p.radius = std::max(r, tuning::kMinShapeSize);
        p.shape = std::make_unique<btSphereShape>(p.radius);
    } else {
        const Vec3 size = static_cast<const BoxCollider*>(p.collider)->size();
        p.halfExtents = glm::max(size * 0.5f * absScale, Vec3(tuning::kMinShapeSize));
        p.shape = std::make_unique<btBoxShape>(ToBt(p.halfExtents));
    }
}

// Replaces shape and collision object using the component's current values. The old object must
// leave the Bullet world before it is freed; Refresh at the end adds the new one if it belongs
// there. The proxy and its id stay, and the tracker is not told, so a rebuild does not by itself
// end overlaps.
void PhysicsScene::Build(ColliderProxy& p) {
    const bool wasIn = p.inWorld;
    if (wasIn) RemoveFromBullet(p);
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (p.rigid) {
        linear = p.rigid->getLinearVelocity();
        angular = p.rigid->getAngularVelocity();
    }
    // `rigid` aliases the object owned by `bullet`, so it is cleared with it, and the object is
    // freed before the shape it points to.
    p.rigid = nullptr;
    p.bullet.reset();
    p.shape.reset();
    BuildShape(p);

    const Quat rot = p.object->rotation();
    // Bullet's pose is the centre of the shape, not the object's origin. With scaledCenter (1, 0,
    // 0) and a 90 degree turn about z, the centre lies at the object's position plus (0, 1, 0).
    // ReadBack undoes this.
    const Vec3 pos = p.object->position() + rot * p.scaledCenter;
    const btTransform pose(ToBt(rot), ToBt(pos));
    if (p.body) {
        const BodyDef& d = p.body->def();
        // The mass of 0 holds only until ApplyBodyMode sets the real one. There is no motion
        // state, as PushTransforms and ReadBack exchange poses directly.
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, p.shape.get());
        info.m_startWorldTransform = pose;
        info.m_friction = d.friction;
        info.m_rollingFriction = d.rollingFriction;
        info.m_restitution = d.restitution;
        // The conversion is exact only for steps of kFixedStep. As an example, with a step of 0.02
        // s drag 1 keeps 1 / 1.02 of the velocity per step, about 0.37 over the 50 steps of a
        // second, so Bullet's damping becomes about 0.63.
        info.m_linearDamping = tuning::BulletDamping(d.linearDamping, GameClock::kFixedStep);
        info.m_angularDamping = tuning::BulletDamping(d.angularDamping, GameClock::kFixedStep);
        info.m_linearSleepingThreshold = tuning::kSleepLinearSpeed;
        info.m_angularSleepingThreshold = tuning::kSleepAngularSpeed;
        auto body = std::make_unique<btRigidBody>(info);
        // A sphere's inertia is the same about every axis, so it has no gyroscopic torque to integrate.
        if (p.kind == ShapeKind::Sphere)
            body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        p.rigid = body.get();
        p.bullet = std::move(body);
        ApplyBodyMode(p);
        // Carries the motion across a rebuild; both values are zero if there was no rigid body
        // before.
        if (!d.isKinematic) {
            p.rigid->setLinearVelocity(linear);
            p.rigid->setAngularVelocity(angular);
        }
    } else {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(p.shape.get());
        object->setWorldTransform(pose);
        object->setFriction(tuning::kStaticFriction);
        object->setRestitution(tuning::kStaticRestitution);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);  // statics never need their AABB recomputed
        p.bullet = std::move(object);
    }
    p.bullet->setUserPointer(&p);
    p.syncedPosition = pos;
    p.syncedRotation = rot;
    // Needed even if the pose is the same, because the size may differ: the new stamp makes the
    // trigger pass compute worldShape again.
    Moved(p);
    RecordChain(p);
    Refresh(p);
}

// Sets mass, flags, activation, gravity and continuous collision, and can be repeated on an
// existing body. Friction, restitution and damping are set only when Build constructs the body.
void PhysicsScene::ApplyBodyMode(ColliderProxy& p) {
    if (!p.rigid || !p.body) return;
    btRigidBody& rb = *p.rigid;
    const BodyDef& d = p.body->def();
    if (d.isKinematic) {
        // Driven by the game through its object; it must stay awake to move and push (Bullet only
        // derives a kinematic body's velocity while it is awake), so deactivation is off for it.
        rb.setMassProps(0.f, btVector3(0, 0, 0));
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet treats mass 0 as static, so a dynamic body has to stay above it.
        const float mass = std::max(d.mass, tuning::kMinMass);
        btVector3 inertia(0, 0, 0);
        p.shape->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Must be forced: setActivationState leaves DISABLE_DEACTIVATION in place, and a body
        // switched back from kinematic would then never sleep.
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.f);
    }
    rb.updateInertiaTensor();
    if (d.useGravity && !d.isKinematic) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet turns this acceleration into a force using the mass set above: 0.5 kg at -9.81
        // gives -4.905 N.
        rb.setGravity(ToBt(gravity_));
    } else {
        // Without this flag the world would overwrite the zero gravity with its own when a dynamic
        // body is added.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    if (d.continuousCollision && !d.isKinematic) {
        // The thinnest direction decides. A box with half extents (2, 0.1, 1) is swept once it
        // moves more than 0.1 m in a step, using a sphere of radius 0.09. A threshold of 0 turns
        // the sweep off.
        const float size = SmallestSize(p);
        rb.setCcdMotionThreshold(size * tuning::kCcdMotionShare);
        rb.setCcdSweptSphereRadius(size * tuning::kCcdSweptShare);
    } else {
        rb.setCcdMotionThreshold(0.f);
        rb.setCcdSweptSphereRadius(0.f);
    }
}

// ---------------------------------------------------------------- membership of the Bullet world

void PhysicsScene::Refresh(ColliderProxy& p) {
    // The one rule for being in the Bullet world. Callers change one of these conditions and then
    // call Refresh, which does nothing if membership already matches.
    const bool want = p.bullet && !p.ignored && p.objectActive && p.collider->enabled();
    if (want == p.inWorld) return;
    if (want) {
        // The object may have moved while it was out of the simulation.
        const Quat rot = p.object->rotation();
        const Vec3 pos = p.object->position() + rot * p.scaledCenter;
        const btTransform pose(ToBt(rot), ToBt(pos));
        if (p.rigid) {
            p.rigid->setCenterOfMassTransform(pose);
            // Both poses are set so that a kinematic body gets no velocity from a move made while
            // it was outside.
            p.rigid->setInterpolationWorldTransform(pose);
        } else {
            p.bullet->setWorldTransform(pose);
        }
        p.syncedPosition = pos;
        p.syncedRotation = rot;
        Moved(p);
        RecordChain(p);
        AddToBullet(p);
    } else {
        RemoveFromBullet(p);
        // Drop keeps the ended overlaps until the next update, so that the partners still get
        // their exits.
        tracker_.Drop(p.id);
    }
}

void PhysicsScene::AddToBullet(ColliderProxy& p) {
    p.trigger = p.collider->isTrigger();
    p.dynamic = IsDynamic(p);
    // Makes the next ReadBack look at a dynamic body at least once, even if it is asleep.
    p.wasAwake = true;
    // Marks overlap answers from before this join as out of date for the trigger pass.
    p.joinStamp = ++clock_;
    int flags = p.bullet->getCollisionFlags();
    if (p.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.bullet->setCollisionFlags(flags);
    // The trigger test comes first, so a trigger with a dynamic Body lands in the trigger group
    // although `dynamic` is set.
    const int group = p.trigger   ? kGroupTrigger
                      : p.dynamic ? kGroupDynamic
                      : p.rigid   ? kGroupKinematic
                                  : kGroupStatic;
    if (p.rigid)
        bullet_->world.addRigidBody(p.rigid, group, kMaskAll);
    else
        bullet_->world.addCollisionObject(p.bullet.get(), group, kMaskAll);
    p.inWorld = true;
    inWorld_.push_back(&p);
}

// Expects a proxy that is in the world. It changes inWorld_, so it must not be called while
// looping over that list. The tracker is left to the caller: Refresh adds Drop and RemoveCollider
// adds Forget, while Build and Readd keep the pairs.
void PhysicsScene::RemoveFromBullet(ColliderProxy& p) {
    if (p.rigid)
        bullet_->world.removeRigidBody(p.rigid);
    else
        bullet_->world.removeCollisionObject(p.bullet.get());
    p.inWorld = false;
    auto it = std::find(inWorld_.begin(), inWorld_.end(), &p);
    if (it != inWorld_.end()) inWorld_.erase(it);
}

void PhysicsScene::Readd(ColliderProxy& p) {
    RemoveFromBullet(p);
    AddToBullet(p);
}

// ---------------------------------------------------------------- transforms

void PhysicsScene::Moved(ColliderProxy& p) {
    // Poses, joins and trigger passes share this clock, so their stamps compare directly: a pose
    // stamped 12 has not changed since a pass stamped 15.
    p.poseStamp = ++clock_;
}

// Ancestors are recorded too, as the object's world pose depends on them. Eight links still fit; a
// ninth sets the length to 0, and ChainUnchanged then returns false each time.
void PhysicsScene::RecordChain(ColliderProxy& p) const {
    size_t n = 0;
    for (const GameObject* o = p.object; o; o = o->parent()) {
        if (n == ColliderProxy::kMaxChain) {
            p.chainLength = 0;
            return;
        }
        p.chain[n++] = {o, o->transformVersion()};
    }
    p.chainLength = uint8_t(n);
}

bool PhysicsScene::ChainUnchanged(const ColliderProxy& p) const {
    if (p.chainLength == 0) return false;
    size_t i = 0;
    const GameObject* o = p.object;
    for (; o && i < p.chainLength; o = o->parent(), ++i)
        if (p.chain[i].object != o || p.chain[i].version != o->transformVersion()) return false;
    // Catches a changed depth. If ball and table were recorded and the ball has lost its parent,
    // the loop ends with i at 1, not 2; if the table has gained a parent, `o` is not null.
    return !o && i == p.chainLength;
}

// Tests from cheap to costly: versions first, then scale, then the exact pose. It runs before a
// step and before a ray cast.
void PhysicsScene::PushTransforms() {
    std::vector<ColliderProxy*>& rescaled = rescaled_;
    rescaled.clear();
    for (ColliderProxy* p : inWorld_) {
        if (ChainUnchanged(*p)) continue;
        GameObject& o = *p->object;
        RecordChain(*p);
        if (o.lossyScale() != p->scale) {
            // Put off until after the loop, because Build takes the proxy out of inWorld_ and adds
            // it again.
            rescaled.push_back(p);
            continue;
        }
        const Quat rot = o.rotation();
        const Vec3 pos = o.position() + rot * p->scaledCenter;
        // Skipping an equal pose lets a sleeping body sleep on and keeps its overlap answers
        // valid.
        if (pos == p->syncedPosition && rot == p->syncedRotation) continue;
        const btTransform pose(ToBt(rot), ToBt(pos));
        if (p->rigid) {
            // For a kinematic body Bullet keeps the previous pose for interpolation here, and the
            // next step derives from it the velocity with which the body pushes others. A dynamic
            // body is woken, as it may have lost its support.
            p->rigid->setCenterOfMassTransform(pose);
            if (p->dynamic) p->rigid->activate(true);
        } else {
            p->bullet->setWorldTransform(pose);
        }
        bullet_->world.updateSingleAabb(p->bullet.get());
        p->syncedPosition = pos;
        p->syncedRotation = rot;
        Moved(*p);
    }
    for (ColliderProxy* p : rescaled) Build(*p);
    rescaled.clear();
}

// Writes the simulated poses into the objects. RecordChain follows the write so that
// PushTransforms does not take it for a move by the game.
void PhysicsScene::ReadBack() {
    for (ColliderProxy* p : inWorld_) {
        if (!p->dynamic) continue;
        btRigidBody& rb = *p->rigid;
        const bool awake = rb.isActive();
        // A body that fell asleep in this step still passes once, as wasAwake is true, so its
        // final pose is written.
        if (!awake && !p->wasAwake) continue;  // still asleep: it has not moved
        p->wasAwake = awake;
        if (awake && p->body) {
            const float limit = p->body->def().maxAngularSpeed;
            const btVector3 w = rb.getAngularVelocity();
            const float w2 = w.length2();
            // Shortens the spin and keeps its axis: with limit 7, (0, 10, 0) is scaled by 0.7 to
            // (0, 7, 0). The sign test is needed because squaring would turn -1 into a limit of 1.
            if (limit >= 0.f && w2 > limit * limit) rb.setAngularVelocity(w * (limit / std::sqrt(w2)));
        }
        const btTransform& t = rb.getWorldTransform();
        const Vec3 pos = ToVec(t.getOrigin());
        const Quat rot = ToQuat(t.getRotation());
        if (pos == p->syncedPosition && rot == p->syncedRotation) continue;
        p->syncedPosition = pos;
        p->syncedRotation = rot;
        Moved(*p);
        GameObject& o = *p->object;
        // Takes off the turned centre offset that Build added, giving the object's origin again.
        const Vec3 objectPos = pos - rot * p->scaledCenter;
        if (o.parent()) {
            o.SetPosition(objectPos);
            o.SetRotation(rot);
        } else {
            // Without a parent the local and world poses are the same, so no conversion is needed.
            o.SetLocalPosition(objectPos);
            o.SetLocalRotation(rot);
        }
        RecordChain(*p);
    }
}

// ---------------------------------------------------------------- the step and its events

void PhysicsScene::Step(double dt) {
    // The order matters: ReadBack issues the pose stamps that FindTriggerPairs relies on, and
    // events go last because handlers may remove or rebuild colliders.
    PushTransforms();
    bullet_->world.stepSimulation(btScalar(dt), 0);  // no sub-stepping: exactly one step of dt
    // The bodies have moved past the boxes the broadphase holds; the next Raycast brings these up
    // to date.
    aabbsStale_ = true;
    ReadBack();

    events_.clear();
    FindTriggerPairs(found_);
    tracker_.UpdateTriggers(found_, events_);
    // Reuses and clears found_, so UpdateTriggers has to be finished with the trigger pairs first.
    FindContacts(found_);
    tracker_.UpdateContacts(found_, events_);
    Dispatch(events_);
}

// Deliver passes over the destroyed side, so only a partner that is still alive and active hears
// of the exit.
void PhysicsScene::EndOfFrame() {
    lateEvents_.clear();
    tracker_.EndDeadPairs(lateEvents_);
    Dispatch(lateEvents_);
}

// The older object goes first, with its id, so two colliders give the same key in either order and
// the tracker can match it across steps: serials 9 and 4 become 4, 9. Two colliders of one object
// make no pair.
bool PhysicsScene::MakePair(const ColliderProxy& x, const ColliderProxy& y, PairEntry& out) const {
    GameObject* ox = x.object;
    GameObject* oy = y.object;
    if (ox == oy) return false;
    if (ox->serial() < oy->serial())
        out = {{ox->serial(), oy->serial(), x.id, y.id}, ox, oy};
    else
        out = {{oy->serial(), ox->serial(), y.id, x.id}, oy, ox};
    return true;
}

void PhysicsScene::FindTriggerPairs(std::vector<PairEntry>& out) {
    out.clear();
    participants_.clear();
    triggerIndices_.clear();
    for (ColliderProxy* p : inWorld_) {
        if (!p->object->alive()) continue;  // destroyed this frame: its pairs end
        if (p->trigger) triggerIndices_.push_back(uint32_t(participants_.size()));
        participants_.push_back(p);
    }
    if (!triggerIndices_.empty()) {
        for (ColliderProxy* p : participants_)
            if (p->shapeStamp != p->poseStamp) {
                MakeWorldShape(*p, p->worldShape);
                p->shapeStamp = p->poseStamp;
            }
        for (uint32_t t : triggerIndices_) {
            const ColliderProxy& pt = *participants_[t];
            for (size_t j = 0; j < participants_.size(); ++j) {
                const ColliderProxy& pj = *participants_[j];
                // Triggers at 2 and 5 would otherwise be found from both sides, and the tracker
                // expects unique pairs. Solid colliders at a lower index are still tested, since
                // they have no outer pass of their own.
                if (j == t || (pj.trigger && j < t)) continue;  // each trigger pair once
                if (!AabbsOverlap(pt.worldShape, pj.worldShape)) continue;
                PairEntry e;
                if (!MakePair(pt, pj, e)) continue;
                // Neither moved nor rejoined since the last pass (zones against the table, say): the
                // exact answer is the one found then.
                const bool settled = pt.poseStamp < lastPass_ && pj.poseStamp < lastPass_ &&
                                     pt.joinStamp < lastPass_ && pj.joinStamp < lastPass_;
                // With lastPass_ at 40, poses stamped 12 and 31 and joins 5 and 8, the tracker's
                // answer is reused; a pose stamped 41 forces the exact test.
                if (settled ? tracker_.Overlapping(e.key) : ShapesOverlap(pt.worldShape, pj.worldShape))
                    out.push_back(e);
            }
        }
        // The tracker needs sorted input. Sorting also makes the event order independent of
        // inWorld_, whose order changes with re-adding.
        std::sort(out.begin(), out.end(),
                  [](const PairEntry& a, const PairEntry& b) { return a.key < b.key; });
    }
    participants_.clear();
    // Also set when there were no triggers to test. One that appears later has a newer joinStamp,
    // so its pairs are tested exactly.
    lastPass_ = ++clock_;
}

void PhysicsScene::FindContacts(std::vector<PairEntry>& out) {
    out.clear();
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btScalar threshold = m->getContactBreakingThreshold();
        bool touching = false;
        // Contact points may have a small gap, and one within the threshold is enough: at a
        // threshold of 0.02, distances of 0.05 and 0.01 count as touching.
        for (int k = 0; k < points && !touching; ++k)
            touching = m->getContactPoint(k).getDistance() <= threshold;
        if (!touching) continue;
        const ColliderProxy* a = ProxyFrom(m->getBody0());
        const ColliderProxy* b = ProxyFrom(m->getBody1());
        if (!a || !b || !a->object->alive() || !b->object->alive()) continue;
        PairEntry e;
        if (MakePair(*a, *b, e)) out.push_back(e);
    }
    auto less = [](const PairEntry& a, const PairEntry& b) { return a.key < b.key; };
    std::sort(out.begin(), out.end(), less);
    // std::unique removes only neighbouring duplicates, so it depends on the sort above.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const PairEntry& a, const PairEntry& b) { return a.key == b.key; }),
              out.end());
}

void PhysicsScene::Dispatch(const std::vector<PhysicsEvent>& events) {
    // Game code runs here, outside any Bullet call; it may move, switch off or destroy objects, which
    // only changes the tracker and the Bullet world, never this list.
    for (size_t i = 0; i < events.size(); ++i) {
        const PhysicsEvent e = events[i];
        // Both sides get the event, the older object first, as MakePair placed it in `a`.
        Deliver(e.kind, *e.a, *e.b);
        Deliver(e.kind, *e.b, *e.a);
    }
}

void PhysicsScene::Deliver(PhysicsEvent::Kind kind, GameObject& self, GameObject& other) {
    const auto& components = self.components();
    // The count is fixed up front, so components added by a handler do not get this event; the
    // second bound covers a list that has shrunk.
    const size_t n = components.size();
    for (size_t i = 0; i < n && i < components.size(); ++i) {
        // Tested again before each component, because the previous handler may have destroyed or
        // deactivated the object.
        if (!self.alive() || !self.activeInHierarchy()) return;
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (!b) continue;
        switch (kind) {
            case PhysicsEvent::Kind::TriggerEnter:
                b->OnTriggerEnter(other);
                break;
            case PhysicsEvent::Kind::TriggerStay:
                b->OnTriggerStay(other);
                break;
            case PhysicsEvent::Kind::TriggerExit:
                b->OnTriggerExit(other);
                break;
            case PhysicsEvent::Kind::CollisionEnter:
                b->OnCollisionEnter(other);
                break;
        }
    }
}

// ---------------------------------------------------------------- ray casts

std::optional<RaycastHit> PhysicsScene::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                RaycastOptions options) {
    const float length = glm::length(direction);
    // The negated comparisons also reject NaN. An infinite maxDistance passes and is cut to
    // kMaxRayLength below.
    if (!std::isfinite(length) || !(length > 1e-12f) || !(maxDistance > 0.f) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return std::nullopt;
    // With a unit direction, distances along the ray are metres: (0, 0, -4) with maxDistance 10
    // reaches 10 m, not 40.
    const Vec3 dir = direction / length;
    const float reach = std::min(maxDistance, kMaxRayLength);

    PushTransforms();  // objects teleported since the step
    if (aabbsStale_) {
        bullet_->world.updateAabbs();  // bodies the step moved
        aabbsStale_ = false;
    }
    RayCollector collector(origin, dir, reach, options);
    bullet_->broadphase.rayTest(ToBt(origin), ToBt(origin + dir * reach), collector);
    if (!collector.best) return std::nullopt;
    RaycastHit hit;
    hit.distance = collector.bestDistance;
    hit.point = origin + dir * collector.bestDistance;
    hit.normal = collector.normal;
    hit.object = collector.best->object;
    hit.collider = collector.best->collider;
    hit.tag = hit.object->tag();
    return hit;
}

// Calls neither PushTransforms nor updateAabbs, as both would change the simulation, so a
// transform the game has set since the last push is not seen.
std::optional<SphereCastHit> PhysicsScene::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                      float maxDistance, const GameObject* ignore) const {
    const float length = glm::length(direction);
    if (!std::isfinite(length) || !(length > 1e-12f) || !(maxDistance > 0.f) || !(radius > 0.f) ||
        !std::isfinite(radius) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z))
        return std::nullopt;
    const Vec3 dir = direction / length;
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    btSphereShape sphere(radius);
    btTransform start, end;
    start.setIdentity();
    end.setIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    SweepCollector collector(from, to, ignore);
    bullet_->world.convexSweepTest(&sphere, start, end, collector);
    if (!collector.hasHit()) return std::nullopt;
    const ColliderProxy* p = ProxyFrom(collector.m_hitCollisionObject);
    if (!p) return std::nullopt;
    SphereCastHit hit;
    hit.fraction = float(collector.m_closestHitFraction);
    // The fraction refers to `reach`, not maxDistance: 0.25 of a 5 m cast is 1.25 m, but an
    // infinite cast is measured against kMaxRayLength.
    hit.distance = hit.fraction * reach;
    hit.point = ToVec(collector.m_hitPointWorld);
    hit.normal = ToVec(collector.m_hitNormalWorld.normalized());
    hit.object = p->object;
    hit.collider = p->collider;
    return hit;
}

}  // namespace tg

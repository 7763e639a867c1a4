// A collider gives its object a shape in the physics scene: a solid that bodies bounce off, or a
// trigger that only reports overlaps (OnTriggerEnter/Stay/Exit on the behaviours of both objects).
// On an object with a Body the collider is that body's shape; without one it is static and follows its
// object when the game moves it. The shape is scaled by the object's lossy scale.
//
// Only colliders that are enabled, on active objects, take part (events and ray casts included).
// SphereCollider and BoxCollider are the concrete shapes.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"

namespace tg {

class PhysicsWorld;
struct ColliderProxy;

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // A trigger reports overlaps and never pushes anything; switching it ends (or starts) its pairs.
    void SetTrigger(bool trigger);
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Ray casts skip colliders that are not ray-cast targets.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target);
    // Offset of the shape from the object's origin, in the object's local frame (scaled with it).
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);

    void DumpState(nlohmann::json& entry) const override;

    // Engine use: the physics scene's record of this collider (null before it is attached).
    ColliderProxy* proxy() const { return proxy_; }

  protected:
    Collider(Vec3 center, bool isTrigger, bool enabled, bool raycastTarget);
    // The subclass changed the shape's size; the physics scene rebuilds it.
    void ShapeChanged();
    virtual const char* shapeName() const = 0;

    void OnAttached() override;
    void OnActivated(bool active) override;
    void OnDetached() override;

  private:
    friend class PhysicsScene;
    PhysicsWorld* physics_ = nullptr;
    ColliderProxy* proxy_ = nullptr;
    Vec3 center_;
    bool isTrigger_;
    bool enabled_;
    bool raycastTarget_;
};

}  // namespace tg

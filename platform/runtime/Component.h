// A component is a piece of behaviour or data hung on a scene object: behaviours (game logic), bodies,
// colliders, cameras, renderers, widgets. The object owns its components; a component lives exactly as
// long as its object and never outlives it. Hold `Ref<T>` (Ref.h), never a raw pointer, across frames.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tg {

class GameObject;
class World;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    World& world() const;

    // Adds this component's state to the object's entry of a state dump (automation `dump`).
    virtual void DumpState(nlohmann::json& /*entry*/) const {}

  protected:
    // Engine hooks for components that belong to a subsystem (physics, interface, rendering).
    // OnAttached: the component was added to its object (the object may be inactive).
    virtual void OnAttached() {}
    // OnActivated: the object became active (true) or inactive (false) in the scene, or is being
    // destroyed while active (false). Called only for objects that have been brought to life.
    virtual void OnActivated(bool /*active*/) {}
    // OnDetached: the object is being destroyed; after this the component is deleted.
    virtual void OnDetached() {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
};

}  // namespace tg

// A scene object: a named, tagged node of the scene tree with a local transform, an active flag and
// components. Objects are created and destroyed only through the World, which owns them; refer to one
// across frames with Ref<GameObject> (Ref.h), which tests as gone once the object is destroyed.
//
// Activity: an object is active in the scene when it and all its ancestors are active (activeSelf).
// Transform: position, rotation and scale relative to the parent; world values are derived on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Component.h"
#include "Handle.h"
#include "Math.h"

namespace tg {

class World;

class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // --- identity ---
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    ObjectHandle handle() const { return handle_; }
    World& world() const { return *world_; }
    // Creation order within the world; a larger serial was created later.
    uint64_t serial() const { return serial_; }
    // Network identity given by the room service; 0 when the object is not networked.
    uint32_t networkId() const { return networkId_; }
    void SetNetworkId(uint32_t id);
    // False from the moment Destroy is called on it (or on an ancestor).
    bool alive() const { return !destroyRequested_; }
    // Brought to life: its build scope (template or scene) has finished.
    bool live() const { return live_; }

    // --- activity ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Root objects marked so are kept when a scene is loaded.
    void SetSurviveSceneLoads(bool survive) { surviveSceneLoads_ = survive; }
    bool surviveSceneLoads() const { return surviveSceneLoads_; }

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    // Child number i, or nullptr when i is past the end.
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Reparents; with keepWorld the world transform is kept, otherwise the local one.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // The first direct child with this name, inactive children included.
    GameObject* FindChild(std::string_view name) const;
    // The first descendant (depth first) with this name, inactive ones included.
    GameObject* FindDescendant(std::string_view name) const;
    bool IsDescendantOf(const GameObject& ancestor) const;

    // --- transform ---
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    // World scale, ignoring shear (the product of scales along the parent chain).
    Vec3 lossyScale() const;
    Mat4 localToWorld() const;
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }
    // Turns the object so its forward points at `target` (no change when target is at the object).
    void LookAt(Vec3 target, Vec3 worldUp = kUp);
    // Bumped on every change of this object's own local transform.
    uint64_t transformVersion() const { return transformVersion_; }

    // --- components ---
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object's component or the first in its descendants (depth first).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (GameObject* c : children_)
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Behaviour;
    GameObject(World& world, std::string name, ObjectHandle handle, uint64_t serial);
    void Attach(std::unique_ptr<Component> component);
    void TouchTransform() { ++transformVersion_; }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    ObjectHandle handle_;
    uint64_t serial_;
    uint32_t networkId_ = 0;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;  // brought to life (its build scope ended)
    bool destroyRequested_ = false;
    bool removing_ = false;  // being removed at the end of the frame
    bool surviveSceneLoads_ = false;

    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;

    Vec3 localPosition_{0.f};
    Quat localRotation_ = glm::identity<Quat>();
    Vec3 localScale_{1.f};
    uint64_t transformVersion_ = 0;

    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tg

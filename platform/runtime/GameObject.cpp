/*
 * Implements the scene tree: parent links, lookups by name, and transforms stored relative to the
 * parent. World values are computed by walking up the parents on each request, so moving a parent
 * needs no update of its children. Changes to activity, parent or components end with a call into
 * the world, which must see the finished state.
 */
#include "GameObject.h"

#include <algorithm>

#include "World.h"

namespace tg {

GameObject::GameObject(World& world, std::string name, ObjectHandle handle, uint64_t serial)
    : world_(&world), name_(std::move(name)), handle_(handle), serial_(serial) {}

GameObject::~GameObject() = default;

// Works only once Attach has set the owner, so a component's constructor must not call it.
World& Component::world() const {
    return owner_->world();
}

void GameObject::SetNetworkId(uint32_t id) {
    // The old entry goes first so the object is not found under a former id; 0 means not networked
    // and gets no entry.
    if (networkId_ != 0) world_->byNetworkId_.erase(networkId_);
    networkId_ = id;
    if (id != 0) world_->byNetworkId_[id] = this;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActivation(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // A cycle in the tree would make the recursive walks up the parents endless.
    if (parent && (parent == this || parent->IsDescendantOf(*this))) {
        world_->console().Engine("SetParent refused: '" + name_ +
                                 "' cannot become a child of its own descendant");
        return;
    }
    // These are derived from the parent chain, so they must be read before the parent changes.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Scale is divided out per axis: world scale 3 under a parent of scale 2 becomes 1.5
        // locally. An axis where the parent's scale is zero keeps the world value instead of
        // dividing by it.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.f);
        localScale_ = Vec3(ps.x != 0.f ? worldScale.x / ps.x : worldScale.x,
                           ps.y != 0.f ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0.f ? worldScale.z / ps.z : worldScale.z);
    }
    // Without keepWorld no setter has run, yet the version must still move.
    TouchTransform();
    world_->RefreshActivation(*this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* c : children_)
        if (c->alive() && c->name_ == name) return c;
    return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (GameObject* c : children_) {
        // Skips the whole subtree of a child being destroyed.
        if (!c->alive()) continue;
        if (c->name_ == name) return c;
        // A match below the first child wins over a second child of that name.
        if (GameObject* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void GameObject::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    TouchTransform();
}

void GameObject::SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    TouchTransform();
}

void GameObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    TouchTransform();
}

Mat4 GameObject::localToWorld() const {
    // Read right to left: scale, then rotate, then translate, and after that the parent's own
    // matrix.
    Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return Vec3(parent_->localToWorld() * Vec4(localPosition_, 1.f));
}

Quat GameObject::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 GameObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void GameObject::SetPosition(Vec3 p) {
    if (parent_)
        localPosition_ = Vec3(glm::inverse(parent_->localToWorld()) * Vec4(p, 1.f));
    else
        localPosition_ = p;
    TouchTransform();
}

void GameObject::SetRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    TouchTransform();
}

void GameObject::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d, worldUp));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and list entry are set before the world is told, so anything it calls on the component
    // can already reach the object.
    c.owner_ = this;
    components_.push_back(std::move(component));
    world_->OnComponentAttached(*this, c);
}

}  // namespace tg

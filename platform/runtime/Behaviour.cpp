/*
 * Keeps a behaviour's enabled flag and its table of callbacks registered by name, and hands
 * everything else to the world. Switching the flag stores it first and then lets the world deliver
 * the lifecycle callbacks, if the object is in a state to receive them. Delayed calls are held by
 * the world, keyed by this behaviour and a method name, so the name is the link between
 * registering a method and invoking it later.
 */
#include "Behaviour.h"

#include "GameObject.h"
#include "World.h"

namespace tg {

void Behaviour::SetEnabled(bool enabled) {
    // Setting the value it already has does nothing, so OnEnable or OnDisable is not asked for
    // twice in a row.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject& obj = gameObject();
    // The flag is already stored here, so on an object that is inactive, not yet brought to life
    // or being destroyed, only the flag changes and no callback is requested.
    if (!obj.live_ || !obj.activeInHierarchy() || !obj.alive()) return;
    if (enabled)
        world().AwakeAndEnable(*this);
    else
        world().DisableBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    const GameObject& obj = gameObject();
    return enabled_ && obj.activeInHierarchy() && obj.alive();
}

void Behaviour::Method(std::string name, std::function<void()> fn) {
    // Replacing in place keeps one entry per name, so the first match found by CallMethod is the
    // only one.
    for (auto& [n, f] : methods_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    methods_.emplace_back(std::move(name), std::move(fn));
}

bool Behaviour::HasMethod(std::string_view name) const {
    for (auto& [n, f] : methods_)
        if (n == name) return true;
    return false;
}

bool Behaviour::CallMethod(std::string_view name) {
    for (auto& [n, f] : methods_)
        if (n == name) {
            f();
            return true;
        }
    world().console().Engine("no method '" + std::string(name) + "' on object '" + gameObject().name() + "'");
    return false;
}

void Behaviour::Invoke(std::string_view method, double seconds) {
    // The name is copied into a string because the caller's view may be gone by the time the call
    // is due.
    world().ScheduleCall(*this, std::string(method), seconds);
}
void Behaviour::CancelInvoke() {
    world().CancelCalls(*this);
}
void Behaviour::CancelInvoke(std::string_view method) {
    world().CancelCalls(*this, method);
}
bool Behaviour::IsInvoking() const {
    return world().HasCall(*this);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return world().HasCall(*this, method);
}

GameObject* Behaviour::Find(std::string_view name) const {
    return world().Find(name);
}
GameObject* Behaviour::FindWithTag(std::string_view tag) const {
    return world().FindWithTag(tag);
}
std::vector<GameObject*> Behaviour::FindObjectsWithTag(std::string_view tag) const {
    return world().FindObjectsWithTag(tag);
}
GameObject* Behaviour::Instantiate(std::string_view templateName, GameObject* parent) const {
    return world().Instantiate(templateName, parent);
}
void Behaviour::Destroy(GameObject& object) const {
    world().Destroy(object);
}
void Behaviour::LoadScene(int buildIndex) const {
    world().LoadScene(buildIndex);
}
void Behaviour::Log(std::string_view line) const {
    world().console().Log(line);
}
double Behaviour::time() const {
    return world().time();
}

}  // namespace tg

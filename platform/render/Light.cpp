#include "render/Light.h"

#include <nlohmann/json.hpp>

#include "render/RenderRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace tg {

Vec3 Light::direction() const {
    const Vec3 f = gameObject().forward();
    const float len = glm::length(f);
    return len > 1e-6f ? f / len : DefaultDirection();
}

const LightDef& Light::Default() {
    static const LightDef def{};
    return def;
}

Vec3 Light::DefaultDirection() {
    // Down and across the table from the upper left, so balls throw short shadows to the lower right.
    return glm::normalize(Vec3(0.45f, -1.f, 0.35f));
}

void Light::DumpState(nlohmann::json& entry) const {
    entry["light"] = {{"intensity", def_.intensity}, {"shadows", def_.shadows}};
}

void Light::OnAttached() {
    world().GetSystem<RenderRegistry>().Add(this);
}

void Light::OnDetached() {
    if (auto* registry = world().FindSystem<RenderRegistry>()) registry->Remove(this);
}

}  // namespace tg

/*
 * Builds the dump in one walk over the world's objects, letting each component add its own fields
 * to the entry of its object.
 */
#include "StateDump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "runtime/World.h"

namespace tg {

namespace {
// Positions to a tenth of a millimetre: enough for any check, without float noise in the dump.
double Round(float v) {
    // For example, 1.23456 becomes 12346 after scaling and rounding, then 1.2346.
    return std::round(double(v) * 1e4) / 1e4;
}
}  // namespace

nlohmann::json DumpState(const World& world) {
    nlohmann::json out;
    out["scene"] = world.sceneIndex();
    out["time"] = world.time();
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json widgets = nlohmann::json::array();
    for (const GameObject* o : world.objects()) {
        if (!o->alive()) continue;
        nlohmann::json e;
        e["name"] = o->name();
        e["tag"] = o->tag();
        e["active"] = o->activeInHierarchy();
        const Vec3 p = o->position();
        e["position"] = {Round(p.x), Round(p.y), Round(p.z)};
        if (o->parent()) e["parent"] = o->parent()->name();
        for (auto& c : o->components()) c->DumpState(e);
        // The key can only come from a component, so this follows the component loop. The widget
        // data is copied, staying in the object's entry while the copy gets the name.
        if (e.contains("widget")) {
            nlohmann::json w = e["widget"];
            w["name"] = o->name();
            widgets.push_back(std::move(w));
        }
        objects.push_back(std::move(e));
    }
    out["objects"] = std::move(objects);
    out["widgets"] = std::move(widgets);
    // Runs last, on a document that already holds the objects and widgets.
    world.DumpSections(out);
    return out;
}

}  // namespace tg

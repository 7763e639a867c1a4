/*
 * Lists the mesh in the world's RenderRegistry while it is attached, and writes its look into
 * state dumps.
 */
#include "render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "render/RenderRegistry.h"
#include "runtime/World.h"

namespace tg {

void MeshRenderer::OnAttached() {
    world().GetSystem<RenderRegistry>().Add(this);
}

void MeshRenderer::OnDetached() {
    // FindSystem can yield null, so detaching also works when the world has no registry.
    if (auto* registry = world().FindSystem<RenderRegistry>()) registry->Remove(this);
}

void MeshRenderer::DumpState(nlohmann::json& entry) const {
    const Color& c = material_.color;
    entry["mesh"] = {{"kind", MeshKindName(kind_)},
                     {"color", {c.r, c.g, c.b, c.a}},
                     {"texture", material_.mainTexture},
                     {"alpha", material_.alpha}};
}

}  // namespace tg

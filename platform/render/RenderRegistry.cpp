/*
 * Takes a renderer or light off its list by linear search, keeping the rest in order; an unlisted
 * pointer changes nothing.
 */
#include "render/RenderRegistry.h"

#include <algorithm>

namespace tg {

void RenderRegistry::Remove(MeshRenderer* r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), r);
    if (it != renderers_.end()) renderers_.erase(it);
}

void RenderRegistry::Remove(Light* l) {
    auto it = std::find(lights_.begin(), lights_.end(), l);
    if (it != lights_.end()) lights_.erase(it);
}

}  // namespace tg

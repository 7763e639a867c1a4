// The world's list of mesh renderers and lights, kept by the components themselves as they are added
// and destroyed, so drawing never searches the whole scene. Created on first use; holds no GL.
#pragma once

#include <vector>

#include "runtime/System.h"

namespace tg {

class Light;
class MeshRenderer;

class RenderRegistry : public System {
  public:
    explicit RenderRegistry(World& world) : System(world) {}

    // Every renderer and light of alive objects, active or not, in the order they were added.
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }

  private:
    friend class MeshRenderer;
    friend class Light;
    void Add(MeshRenderer* r) { renderers_.push_back(r); }
    void Remove(MeshRenderer* r);
    void Add(Light* l) { lights_.push_back(l); }
    void Remove(Light* l);

    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
};

}  // namespace tg

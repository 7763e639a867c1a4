// Draws one procedural mesh (MeshKind.h) with a material at its object's world transform. Only renderers
// on active objects are drawn. Works without GL: headless runs keep and change renderers exactly as a
// windowed run does, and the renderer (Renderer.h) reads them when it draws.
#pragma once

#include "render/Material.h"
#include "render/MeshKind.h"
#include "runtime/Component.h"

namespace tg {

class MeshRenderer : public Component {
  public:
    explicit MeshRenderer(MeshKind kind = MeshKind::Box, Material material = {})
        : kind_(kind), material_(std::move(material)) {}

    MeshKind kind() const { return kind_; }
    void SetKind(MeshKind kind) { kind_ = kind; }

    const Material& material() const { return material_; }
    // Mutable access, e.g. `renderer.material().mainTexture = "striped";`.
    Material& material() { return material_; }
    void SetMaterial(const Material& material) { material_ = material; }

    // Whether the mesh darkens what is below it in the sun's shadow map (and, for spheres, the soft
    // contact shadow), and whether it shows shadows falling on it.
    bool castShadows = true;
    bool receiveShadows = true;
    // Extra draw order inside the blended pass (higher later); opaque meshes ignore it.
    int sortingOrder = 0;

    void DumpState(nlohmann::json& entry) const override;

  protected:
    void OnAttached() override;
    void OnDetached() override;

  private:
    MeshKind kind_;
    Material material_;
};

}  // namespace tg

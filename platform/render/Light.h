// The sun: a directional light shining along its object's forward (+z), with the sky and ground colours
// of the ambient light and the area its shadow map covers. The first Light on an active object lights
// the scene; with none the renderer uses Light::Default(), a warm afternoon sun from the upper left.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"

namespace tg {

struct LightDef {
    Color color{1.f, 0.96f, 0.9f, 1.f};           // sRGB
    float intensity = 2.4f;                       // multiplier of `color`
    Color skyColor{0.62f, 0.72f, 0.86f, 1.f};     // ambient from above (sRGB)
    Color groundColor{0.30f, 0.34f, 0.26f, 1.f};  // ambient from below (sRGB)
    float ambientIntensity = 0.72f;
    bool shadows = true;
    float shadowStrength = 0.85f;  // 0 no shadow ... 1 black shadow (ambient still lights it)
    // World area the shadow map covers: a sphere. Radius 0 = fit it to the pitch (the bounds of the
    // Pitch meshes), or to every shadow caster when there is no pitch.
    Vec3 shadowCenter{0.f};
    float shadowRadius = 0.f;
    float exposure = 1.f;
};

class Light : public Component {
  public:
    explicit Light(const LightDef& def = {}) : def_(def) {}

    const LightDef& def() const { return def_; }
    LightDef& def() { return def_; }
    // Unit direction the light travels in world space (its object's forward).
    Vec3 direction() const;

    // The light used when the scene has none, and its direction.
    static const LightDef& Default();
    static Vec3 DefaultDirection();

    void DumpState(nlohmann::json& entry) const override;

  protected:
    void OnAttached() override;
    void OnDetached() override;

  private:
    LightDef def_;
};

}  // namespace tg

// A sphere collider: `radius` (metres) around `center`. Under a non-uniform scale the radius is scaled by
// the largest axis scale.
#pragma once

#include "Collider.h"

namespace tg {

struct SphereDef {
    Vec3 center{0.f};
    float radius = 0.5f;
    bool isTrigger = false;
    bool enabled = true;
    bool raycastTarget = true;
};

class SphereCollider : public Collider {
  public:
    explicit SphereCollider(const SphereDef& def = {});

    float radius() const { return radius_; }
    // Radii below 0.1 mm are raised to it.
    void SetRadius(float radius);

  protected:
    const char* shapeName() const override { return "sphere"; }

  private:
    float radius_;
};

}  // namespace tg

// A box collider: full extents `size` (metres) around `center`, turned with its object.
#pragma once

#include "Collider.h"

namespace tg {

struct BoxDef {
    Vec3 center{0.f};
    Vec3 size{1.f};  // full extents along the object's local x, y, z
    bool isTrigger = false;
    bool enabled = true;
    bool raycastTarget = true;
};

class BoxCollider : public Collider {
  public:
    explicit BoxCollider(const BoxDef& def = {});

    Vec3 size() const { return size_; }
    // Extents below 0.1 mm are raised to it.
    void SetSize(Vec3 size);

  protected:
    const char* shapeName() const override { return "box"; }

  private:
    Vec3 size_;
};

}  // namespace tg

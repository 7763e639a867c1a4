// Spins its object at a constant rate about the object's own vertical (local y) axis, in the object's
// local frame; the other two axes are not turned. A negative rate spins the other way.
#pragma once

#include "runtime/Behaviour.h"

class EfectoGirar : public tg::Behaviour {
  public:
    float Velocidad = 90.f;  // degrees per second

    void Update(float dt) override;
};

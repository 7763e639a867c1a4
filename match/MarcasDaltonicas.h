// The colour-blind marks of the match (the option "ModoDaltonico"): while it is on, each side's balls
// carry a mark besides their colour, side 1's a white ring round each pole ("ringed") and side 2's the
// white caps and coloured band of a striped ball ("striped"), in the 2D and the 3D view alike; and each
// scoreboard name shows a small ball of its side's colour with the same mark. Only the balls' look
// changes: no collider, body or rule. Off (the default), it does nothing and the icons stay hidden.
// The balls are checked every frame, so a ball made later (a rival's copy online, a restored one) or
// recoloured takes its mark too.
#pragma once

#include <array>

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorPartidoBase;

class MarcasDaltonicas : public tg::Behaviour {
  public:
    static constexpr const char* kAnillo = "ringed";
    static constexpr const char* kRayas = "striped";

    tg::Ref<ControladorPartidoBase> Controlador;
    // The scoreboard's ball icon of each side: an image tinted in the side's colour whose first child is
    // the mark (side 1: a white ring with a coloured middle as its child; side 2: a band, on a white ball).
    std::array<tg::ObjectRef, 2> Iconos;

    void Start() override;
    void Update(float dt) override;
    bool activo() const { return activo_; }

  private:
    bool activo_ = false;
};

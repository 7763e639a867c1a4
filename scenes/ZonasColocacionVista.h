// The placement zones drawn on the cloth while a ball is being placed on this screen: the half (or
// halves) where it may go lit, the forbidden zones dimmed (the rival's half when it is closed, the
// centre circle when it applies, the goal mouths and the cushions). Only a look: flat translucent
// pieces just above the cloth, with no collider and no body, built once with the table; each frame
// they follow the match's placement zones (the trigger volumes that decide whether a spot is valid),
// so what is lit is what the rule allows.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorPartidoBase;
struct Mesa;

class ZonasColocacionVista : public tg::Behaviour {
  public:
    ZonasColocacionVista(tg::Ref<ControladorPartidoBase> controlador, tg::ObjectRef circulo,
                         tg::ObjectRef zonaP1, tg::ObjectRef zonaP2);

    // The pieces, under this object; the halves are the ones of player 1 (-x) and player 2 (+x).
    tg::ObjectRef Vista, LuzMitad1, LuzMitad2, SombraMitad1, SombraMitad2, SombraCirculo, SombraFondos;

    void Update(float dt) override;

  private:
    tg::Ref<ControladorPartidoBase> controlador_;
    tg::ObjectRef circulo_, zonaP1_, zonaP2_;
};

// Builds the drawing of the placement zones on `mesa` for the match of `controlador`, all off.
void ConstruirZonasColocacion(tg::World& world, const Mesa& mesa, ControladorPartidoBase& controlador);

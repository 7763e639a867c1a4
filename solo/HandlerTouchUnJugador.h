// The table's drag area in the single-player mode (HandlerTouchPartido). Only the human drives it; while
// the computer is to move a drag changes nothing, and the computer moves the handle to show where it
// aims.
#pragma once

#include "match/HandlerTouchPartido.h"

class CtrlPartidoUnJugador;

class HandlerTouchUnJugador : public HandlerTouchPartido {
  public:
    tg::Ref<CtrlPartidoUnJugador> ctrlPartido;

    void Awake() override;
    ControladorPartidoBase* Controlador() const override;
    // Puts the handle over a point of the table (the computer shows where it aims).
    void MoverHandlerA(tg::Vec3 punto);

  protected:
    bool AceptaToque() const override;
};

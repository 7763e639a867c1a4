// The table's drag area in the online match (HandlerTouchPartido): only the touches of the client
// whose side is to move count; on the other client a drag moves neither the handle nor the cue.
#pragma once

#include "match/HandlerTouchPartido.h"

class ControladorPartido;

class HandlerTouch : public HandlerTouchPartido {
  public:
    tg::Ref<ControladorPartido> ctrlPartido;

    ControladorPartidoBase* Controlador() const override;

  protected:
    bool AceptaToque() const override;
};

// The table's drag area in the local mode (HandlerTouchPartido): both players' touches count.
#pragma once

#include "match/HandlerTouchPartido.h"

class ControladorPartidoEntrenamiento;

class HandlerTouchEntrenamiento : public HandlerTouchPartido {
  public:
    tg::Ref<ControladorPartidoEntrenamiento> ctrlPartido;

    void Awake() override;
    ControladorPartidoBase* Controlador() const override;
};

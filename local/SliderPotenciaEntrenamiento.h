// The power slider of the local mode (SliderPotenciaPartido): the active player strikes.
#pragma once

#include "match/SliderPotenciaPartido.h"

class ControladorPartidoEntrenamiento;

class SliderPotenciaEntrenamiento : public SliderPotenciaPartido {
  public:
    tg::Ref<ControladorPartidoEntrenamiento> PartidoCtrl;

    void Awake() override;

  protected:
    void Golpear(int potencia) override;
};

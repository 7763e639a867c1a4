// The power slider of the single-player mode (SliderPotenciaPartido): only the human strikes with it.
#pragma once

#include "match/SliderPotenciaPartido.h"

class CtrlPartidoUnJugador;

class SliderPotenciaUnJugador : public SliderPotenciaPartido {
  public:
    tg::Ref<CtrlPartidoUnJugador> CtrlPartido;

    void Awake() override;

  protected:
    void Golpear(int potencia) override;
};

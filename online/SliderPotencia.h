// The power slider and strike button of the online match (SliderPotenciaPartido). It holds no match
// controller: at each press it finds "ControladorPartido", has the side to move strike, and hides the
// strike button and the slider itself. Only the client whose side is to move strikes.
#pragma once

#include "match/SliderPotenciaPartido.h"

class SliderPotencia : public SliderPotenciaPartido {
  protected:
    void Golpear(int potencia) override;
};

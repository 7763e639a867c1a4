// What every mode's power slider is, with its strike button: a strike takes the slider's value,
// truncated toward zero, as the integer power of the side that may strike now; values of 3 or less do
// nothing. The mode's class says which side that is.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

namespace tg {
class Button;
class Slider;
}  // namespace tg

class SliderPotenciaPartido : public tg::Behaviour {
  public:
    SliderPotenciaPartido();

    tg::Ref<tg::Slider> slider;
    tg::Ref<tg::Button> golpearButtonUI;

    void golpearButton();
    // A new shot: the strike button works again and the power is back to 0.
    void Rearmar();

  protected:
    // The side that may strike now strikes with this power.
    virtual void Golpear(int potencia) = 0;
};

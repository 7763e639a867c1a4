// The power slider and its strike button in the single-player mode: a strike takes the slider's value,
// truncated toward zero, as the human's integer power; values of 3 or less do nothing.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class CtrlPartidoUnJugador;
namespace tg {
class Button;
class Slider;
}  // namespace tg

class SliderPotenciaUnJugador : public tg::Behaviour {
  public:
    SliderPotenciaUnJugador();

    tg::Ref<CtrlPartidoUnJugador> CtrlPartido;
    tg::Ref<tg::Slider> slider;
    tg::Ref<tg::Button> golpearButtonUI;

    void Awake() override;
    void golpearButton();
    // A new shot: the strike button works again and the power is back to 0.
    void Rearmar();
};

// The power slider and its strike button: a strike takes the slider's value, truncated toward zero, as
// the integer power; values of 3 or less do nothing.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorPartidoEntrenamiento;
namespace tg {
class Button;
class Slider;
}  // namespace tg

class SliderPotenciaEntrenamiento : public tg::Behaviour {
public:
    SliderPotenciaEntrenamiento();

    tg::Ref<ControladorPartidoEntrenamiento> PartidoCtrl;
    tg::Ref<tg::Slider> slider;
    tg::Ref<tg::Button> golpearButtonUI;

    void Awake() override;
    void golpearButton();
    // A new shot: the strike button works again and the power is back to 0.
    void Rearmar();
};

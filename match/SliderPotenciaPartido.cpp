/*
 * Turns a button press into one strike, then locks the button until Rearmar runs.
 */
#include "SliderPotenciaPartido.h"

#include "ui/Button.h"
#include "ui/Slider.h"

SliderPotenciaPartido::SliderPotenciaPartido() {
    Method("golpearButton", &SliderPotenciaPartido::golpearButton);
}

void SliderPotenciaPartido::golpearButton() {
    if (!slider) return;
    const float valor = slider->value();
    // Tested before truncation: 3.9 passes and strikes with 3.
    if (valor <= 3.f) return;
    Golpear(int(valor));
    slider->SetValue(0.f);
    if (golpearButtonUI) golpearButtonUI->SetInteractable(false);
}

void SliderPotenciaPartido::Rearmar() {
    if (golpearButtonUI) golpearButtonUI->SetInteractable(true);
    if (slider) slider->SetValue(0.f);
}

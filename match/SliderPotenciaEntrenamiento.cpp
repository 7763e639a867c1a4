/*
 * Turns the slider's value into a strike by the side to move, then keeps the button off until
 * Rearmar readies both for the next shot.
 */
#include "SliderPotenciaEntrenamiento.h"

#include "ControladorPartidoEntrenamiento.h"
#include "PlayerCtrlEntrenamiento.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Slider.h"

SliderPotenciaEntrenamiento::SliderPotenciaEntrenamiento() {
    Method("golpearButton", &SliderPotenciaEntrenamiento::golpearButton);
}

void SliderPotenciaEntrenamiento::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) PartidoCtrl = c->GetComponent<ControladorPartidoEntrenamiento>();
}

void SliderPotenciaEntrenamiento::golpearButton() {
    if (!slider) return;
    const float valor = slider->value();
    // Tested before truncation: 3.0 does nothing, while 3.5 passes and strikes with power 3.
    if (valor <= 3.f) return;
    if (PartidoCtrl && PartidoCtrl->playerActivo) PartidoCtrl->playerActivo->GolpearBola(int(valor));
    slider->SetValue(0.f);
    // Off at once, so a second press cannot strike again during the same shot.
    if (golpearButtonUI) golpearButtonUI->SetInteractable(false);
}

void SliderPotenciaEntrenamiento::Rearmar() {
    if (golpearButtonUI) golpearButtonUI->SetInteractable(true);
    if (slider) slider->SetValue(0.f);
}

#include "SliderPotenciaUnJugador.h"

#include "CtrlPartidoUnJugador.h"
#include "PlayerCtrlUnJugador.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Slider.h"

SliderPotenciaUnJugador::SliderPotenciaUnJugador() {
    Method("golpearButton", &SliderPotenciaUnJugador::golpearButton);
}

void SliderPotenciaUnJugador::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
}

void SliderPotenciaUnJugador::golpearButton() {
    if (!slider) return;
    const float valor = slider->value();
    if (valor <= 3.f) return;
    if (CtrlPartido && CtrlPartido->player1 && CtrlPartido->HumanoActivo())
        CtrlPartido->player1->GolpearBola(int(valor));
    slider->SetValue(0.f);
    if (golpearButtonUI) golpearButtonUI->SetInteractable(false);
}

void SliderPotenciaUnJugador::Rearmar() {
    if (golpearButtonUI) golpearButtonUI->SetInteractable(true);
    if (slider) slider->SetValue(0.f);
}

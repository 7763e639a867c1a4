// The change-ball button: the active player selects their next ball.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorPartidoEntrenamiento;

class ButtonCambiarBolaEntrenamiento : public tg::Behaviour {
  public:
    ButtonCambiarBolaEntrenamiento();
    tg::Ref<ControladorPartidoEntrenamiento> PartidoCtrl;
    void Awake() override;
    void CambiarBola();
};

// The change-ball button of the online match: the side to move selects its next ball, on the client
// that plays it.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorPartido;

class ButtonCambiarBola : public tg::Behaviour {
  public:
    ButtonCambiarBola();
    tg::Ref<ControladorPartido> PartidoCtrl;
    void Awake() override;
    void CambiarBola();
};

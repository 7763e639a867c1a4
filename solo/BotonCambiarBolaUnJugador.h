// The change-ball button of the single-player mode: the human side selects its next ball.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class CtrlPartidoUnJugador;

class BotonCambiarBolaUnJugador : public tg::Behaviour {
  public:
    BotonCambiarBolaUnJugador();
    tg::Ref<CtrlPartidoUnJugador> CtrlPartido;
    void Awake() override;
    void CambiarBola();
};

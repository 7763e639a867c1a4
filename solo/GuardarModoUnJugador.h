// The saver of the single-player mode, bound to the match's save button: writes the whole single-player
// record (the settings without a second name, the side to move, both scores and each side's own balls
// still on the table) in one transaction.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorJuego;
class CtrlPartidoUnJugador;
class PlayerBot;
class PlayerCtrlUnJugador;

class GuardarModoUnJugador : public tg::Behaviour {
  public:
    GuardarModoUnJugador();

    tg::Ref<ControladorJuego> ctrlJuego;
    tg::Ref<CtrlPartidoUnJugador> ctrlPartidoUnJugador;
    tg::Ref<PlayerCtrlUnJugador> playerCtrl;
    tg::Ref<PlayerBot> playerBot;

    void Awake() override;
    void GuardarDatos();
};

// The saver of the local mode, bound to the match's save button: writes the whole local record (the
// settings, the player to move, both scores and every ball still on the table) in one transaction.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorJuego;
class ControladorPartidoEntrenamiento;
class PlayerCtrlEntrenamiento;

class GuardarModoLocal : public tg::Behaviour {
  public:
    GuardarModoLocal();

    tg::Ref<ControladorJuego> ctrlJuego;
    tg::Ref<ControladorPartidoEntrenamiento> ctrlPartidoModoLocal;
    tg::Ref<PlayerCtrlEntrenamiento> playerCtrl1, playerCtrl2;

    void Awake() override;
    void GuardarDatos();
};

// The saver of the online mode: writes the online record (the toss winner, the settings, both scores
// and ball counts, and every ball on the table under its side's prefix) in one transaction, on the
// device where it is pressed.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorJuego;
class ControladorPartido;
class PlayerCtrl;

class GuardarModoOnline : public tg::Behaviour {
  public:
    GuardarModoOnline();

    tg::Ref<ControladorJuego> ctrlJuego;
    tg::Ref<ControladorPartido> ctrlPartidoModoOnline;
    tg::Ref<PlayerCtrl> playerCtrl1, playerCtrl2;

    void Awake() override;
    void GuardarDatos();
};

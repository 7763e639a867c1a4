// The trigger volume inside one goal of the local mode (ArcoPartido). A player ball entering is the
// shooter's foul, shown on the whistle sign with the table stopped; the shooter's own ball is removed
// and a rival's ball goes back to its owner to be placed again.
#pragma once

#include "match/ArcoPartido.h"

class ControladorPartidoEntrenamiento;
class PlayerCtrlEntrenamiento;

class ArcoEntrenamiento : public ArcoPartido {
  public:
    tg::Ref<ControladorPartidoEntrenamiento> CtrlPartido;
    tg::Ref<PlayerCtrlEntrenamiento> ArcoPlayer;  // the player who defends this goal

    void Awake() override;
    ControladorPartidoBase* Controlador() const override;
    LadoPartido* Defensor() const override;

  protected:
    void BolaEnArco(tg::GameObject& ball) override;
    bool SacaSinTiro() const override { return true; }
    tg::Text* TextoGol() const override;
    const char* PrefijoGolEnContra() const override { return "goal against of "; }
};

// The trigger volume inside one goal of the single-player mode (ArcoPartido). A player ball entering
// stops every ball and is the mover's foul, with no sign: the mover's own ball is removed, a rival's
// ball is hidden until its owner places it again and this goal switches off.
#pragma once

#include "match/ArcoPartido.h"

class CtrlPartidoUnJugador;

class ArcoUnJugador : public ArcoPartido {
  public:
    tg::Ref<CtrlPartidoUnJugador> CtrlPartido;
    tg::ObjectRef ArcoPlayer;            // the side that defends this goal ("Player1" or "PlayerBot")
    tg::ObjectRef BolasEnMesaTransform;  // the parent of every player ball
    tg::Ref<tg::Text> NombreGolText;     // who scored in this goal

    void Awake() override;
    ControladorPartidoBase* Controlador() const override;
    LadoPartido* Defensor() const override;

  protected:
    void BolaEnArco(tg::GameObject& ball) override;
    bool SacaSinTiro() const override { return true; }
    tg::Text* TextoGol() const override { return NombreGolText.get(); }
    const char* PrefijoGolEnContra() const override { return "Goal against of "; }
};

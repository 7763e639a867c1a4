// One player's side of a local match (objects "Player1" and "Player2"): the player's balls, the
// selected ball, the goal count and the per-shot foul flags (LadoPartido). It places balls, prepares
// each shot, strikes the selected ball, and six seconds later has the shot judged and tells the match
// controller to keep the turn, pass it or run a kickoff. Only the active player's object is switched on
// during play.
#pragma once

#include "match/LadoPartido.h"

class ControladorPartidoEntrenamiento;
class HandlerTouchEntrenamiento;
class SliderPotenciaEntrenamiento;

class PlayerCtrlEntrenamiento : public LadoPartido {
  public:
    PlayerCtrlEntrenamiento();

    tg::Ref<HandlerTouchEntrenamiento> _HandlerTouch;
    tg::Ref<SliderPotenciaEntrenamiento> SliderPot;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void PosicionarBola();
    void PrepararTiro() override;
    void GolpearBola(int potencia);

    ControladorPartidoEntrenamiento* controlador() const { return CtrlPartido.get(); }
    ControladorPartidoBase* Controlador() const override;

  protected:
    // The list is this player's balls on the table (active, tagged "Bola"), in the tag search's order.
    void ListaParaTiro() override;
    // After a foul the turn passes first, and the player now to move gets the double turn.
    void PasarTrasFalta() override;
    // The local mode writes the line "Gol anulado".
    void GolAnulado() override;
    ModoPartido Modo() const override { return ModoPartido::Local; }

  private:
    tg::Ref<ControladorPartidoEntrenamiento> CtrlPartido;
};

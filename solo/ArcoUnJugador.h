// The trigger volume inside one goal of the single-player mode. The football entering scores for the
// side to move (or, in that side's own goal, for the rival); a player ball entering stops every ball and
// is the mover's foul: the mover's own ball is removed, a rival's ball is hidden until its owner places
// it again and this goal switches off. The goal is live while its goal object is on.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class CtrlPartidoUnJugador;
namespace tg {
class Text;
}

class ArcoUnJugador : public tg::Behaviour {
  public:
    tg::Ref<CtrlPartidoUnJugador> CtrlPartido;
    tg::ObjectRef ArcoPlayer;            // the side that defends this goal ("Player1" or "PlayerBot")
    tg::ObjectRef BolasEnMesaTransform;  // the parent of every player ball
    tg::Ref<tg::Text> NombreGolText;     // who scored in this goal

    void Awake() override;
    void OnTriggerEnter(tg::GameObject& other) override;

  private:
    void BolaEnArco(tg::GameObject& ball);
    // The goal object that owns this trigger (the trigger volume may be its child).
    tg::GameObject& Arco() const;
};

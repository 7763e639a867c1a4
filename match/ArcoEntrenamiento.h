// The trigger volume inside one goal of the local mode. The football entering scores for the shooter
// (or, in the shooter's own goal, for the rival); a player ball entering is the shooter's foul, after
// which the shooter's own ball is removed and a rival's ball goes back to its owner to be placed again.
// A goal is live while its object is on; it switches itself off after scoring.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorPartidoEntrenamiento;
class PlayerCtrlEntrenamiento;

class ArcoEntrenamiento : public tg::Behaviour {
public:
    tg::Ref<ControladorPartidoEntrenamiento> CtrlPartido;
    tg::Ref<PlayerCtrlEntrenamiento> ArcoPlayer;  // the player who defends this goal

    void Awake() override;
    void OnTriggerEnter(tg::GameObject& other) override;

private:
    void BolaEnArco(tg::GameObject& ball);
    // The goal object that owns this trigger (the trigger volume may be its child).
    tg::GameObject& Arco() const;
};

// The computer's reference frame at the football: its object sits on the football and carries the aim
// point PuntoFutbol and the choice point PuntoFutbol2 behind it (on its local -z). Turning it to look at
// the goal the computer attacks puts both points behind the football as seen from that goal.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ReferenciaFutbol : public tg::Behaviour {
  public:
    tg::ObjectRef arco;  // the goal the computer attacks

    // Forward axis toward `arco`, world up as the up hint.
    void ApuntarAlArco();
};

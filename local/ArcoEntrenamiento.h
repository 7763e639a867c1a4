// The trigger volume inside one goal of the local mode (ArcoPartido): every step is the core's. A player
// ball entering is the shooter's foul, shown on the whistle sign with the table stopped; the shooter's
// own ball is removed and a rival's ball goes back to its owner to be placed again. A ball found in the
// goal while no shot is under way goes back to its spot.
#pragma once

#include "match/ArcoPartido.h"

class ArcoEntrenamiento : public ArcoPartido {
  protected:
    bool SacaSinTiro() const override { return true; }
};

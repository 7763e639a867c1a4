// The countdown under the coin of a toss: the whole seconds left until the match starts, in the words of
// a hidden template label that the panel's localiser translates ("{segundos}" stands for the number).
// The count starts each time the coin is shown, from the seconds a toss waits before its scene loads.
#pragma once

#include "CuentaEnTexto.h"

class CuentaSorteo : public CuentaEnTexto {
  public:
    static constexpr double kSegundos = 8.0;  // from the toss to the mode's scene

    void OnEnable() override;
    void Update(float dt) override;

    // The whole seconds still to wait (8 right after the toss, 1 in its last second).
    int Segundos() const;

  private:
    double restante_ = kSegundos;
};

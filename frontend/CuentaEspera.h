// The count-up of a wait with no end known (a player waiting in the quick match's queue for a rival):
// the whole seconds waited so far, in the words of a hidden template label that the panel's localiser
// translates ("{segundos}" stands for the number). The count starts from 0 each time its object shows.
#pragma once

#include "CuentaEnTexto.h"

class CuentaEspera : public CuentaEnTexto {
  public:
    void OnEnable() override;
    void Update(float dt) override;

    // The whole seconds waited (0 in the first second).
    int Segundos() const;

  private:
    double esperado_ = 0.0;
};

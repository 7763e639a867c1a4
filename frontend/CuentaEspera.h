// The count-up of a wait with no end known (a player waiting in the quick match's queue for a rival):
// the whole seconds waited so far, in the words of a hidden template label that the panel's localiser
// translates ("{segundos}" stands for the number). The count starts from 0 each time its object shows.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

namespace tg {
class Text;
}

class CuentaEspera : public tg::Behaviour {
  public:
    tg::Ref<tg::Text> Formato;  // the translated template, never shown
    tg::Ref<tg::Text> Cuenta;   // the label that shows the count

    void OnEnable() override;
    void Update(float dt) override;

    // The whole seconds waited (0 in the first second).
    int Segundos() const;

  private:
    void Mostrar();
    double esperado_ = 0.0;
};

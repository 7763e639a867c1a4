// A count of whole seconds shown in the words of a hidden template label that the panel's localiser
// translates ("{segundos}" stands for the number; a template without it gets the number after it). The
// base of the toss's countdown (`CuentaSorteo`) and of a wait's count-up (`CuentaEspera`).
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

namespace tg {
class Text;
}

class CuentaEnTexto : public tg::Behaviour {
  public:
    tg::Ref<tg::Text> Formato;  // the translated template, never shown
    tg::Ref<tg::Text> Cuenta;   // the label that shows the count

  protected:
    void Mostrar(int segundos);
};

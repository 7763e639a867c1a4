// Scene wiring for short-lived signs ("kick off!"): each time the sign is shown it hides itself again
// after `segundos` of game time.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/GameObject.h"

class OcultarTras : public tg::Behaviour {
  public:
    explicit OcultarTras(double segundos = 2.0) : segundos_(segundos) {
        Method("Ocultar", [this] { gameObject().SetActive(false); });
    }
    void OnEnable() override {
        CancelInvoke();
        Invoke("Ocultar", segundos_);
    }

  private:
    double segundos_;
};

// A mode's player ball whose owner is one of the mode's sides and whose controller is the mode's match
// controller on "ControladorPartido", each under its own type (the local and the online balls).
#pragma once

#include "BolaPartido.h"
#include "runtime/GameObject.h"

template <class Controlador_, class Lado>
class BolaDeModo : public BolaPartido {
  public:
    tg::Ref<Lado> playerCtrl;  // the side that owns this ball
    tg::Ref<Controlador_> CtrlPartido;

    void Awake() override {
        if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<Controlador_>();
        BolaPartido::Awake();
    }
    LadoPartido* Dueno() const override { return playerCtrl.get(); }
    void AsignarDueno(LadoPartido& lado) override { playerCtrl = dynamic_cast<Lado*>(&lado); }
    ControladorPartidoBase* Controlador() const override { return CtrlPartido.get(); }
};

// One player ball of the single-player mode (tag "Bola"), for the human's balls and the computer's alike:
// a BolaPartido whose owner is the side's scene object. Only the human's selected ball, on the human's
// turn, drives the place-ball button; in play it applies the human's side spin.
#pragma once

#include "match/BolaPartido.h"

class CtrlPartidoUnJugador;
class LadoUnJugador;

class BolaUnJugador : public BolaPartido {
  public:
    tg::Ref<CtrlPartidoUnJugador> CtrlPartido;
    tg::ObjectRef playerCtrl;  // the owning side's object ("Player1" or "PlayerBot")

    void Awake() override;

    // The side that owns this ball, if the controller knows it.
    LadoPartido* Dueno() const override;
    void AsignarDueno(LadoPartido& lado) override;
    ControladorPartidoBase* Controlador() const override;

  protected:
    // Unlike the local ball, the current spin is doubled before the spin term is added.
    tg::Vec3 Giro(float efecto) const override;
    bool LlevaBotonColocar() const override;
    // "Falta de NAME".
    std::string TextoBolaContraria(const LadoPartido& activo) const override;
};

// A mode's match controller whose two sides are of one class (the local and the online modes): side 1,
// side 2 and the side to move under their own type.
#pragma once

#include "ControladorPartidoBase.h"

template <class Lado>
class ControladorConLados : public ControladorPartidoBase {
  public:
    tg::Ref<Lado> player1, player2;
    tg::Ref<Lado> playerActivo;

    LadoPartido* Lado1() const override { return player1.get(); }
    LadoPartido* Lado2() const override { return player2.get(); }
    LadoPartido* LadoActivo() const override { return playerActivo.get(); }
    void Activar(LadoPartido& lado) override { playerActivo = static_cast<Lado*>(&lado); }
};

// The saver of the single-player mode, bound to the match's save button: the whole single-player record
// (the settings without a second name, the computer's level, the side to move, both scores and each
// side's own balls still on the table).
#pragma once

#include "match/GuardarPartido.h"

class GuardarModoUnJugador : public GuardarPartido {
  protected:
    void Escribir(tg::RecordWriter& w, const ControladorJuego& ajustes,
                  const ControladorPartidoBase& partido) const override;
};

// The saver of the online mode: the online record (the toss winner, the settings, both scores and ball
// counts, and every ball on the table under its side's prefix), on the device where it is pressed.
#pragma once

#include "match/GuardarPartido.h"

class GuardarModoOnline : public GuardarPartido {
  protected:
    void Escribir(tg::RecordWriter& w, const ControladorJuego& ajustes,
                  const ControladorPartidoBase& partido) const override;
};

// The saver of the local mode, bound to the match's save button: the whole local record (the settings,
// the player to move, both scores and every ball still on the table).
#pragma once

#include "match/GuardarPartido.h"

class GuardarModoLocal : public GuardarPartido {
  protected:
    void Escribir(tg::RecordWriter& w, const ControladorJuego& ajustes,
                  const ControladorPartidoBase& partido) const override;
};

// One player ball of the local mode (tag "Bola"): a BolaPartido owned by a local player. It applies the
// shot's side spin from the active player's joystick.
#pragma once

#include "ControladorPartidoEntrenamiento.h"
#include "PlayerCtrlEntrenamiento.h"
#include "match/BolaDeModo.h"

class BolaEntrenamiento : public BolaDeModo<ControladorPartidoEntrenamiento, PlayerCtrlEntrenamiento> {
  protected:
    // "NAME toca bola contraria primero".
    std::string TextoBolaContraria(const LadoPartido& activo) const override;
};

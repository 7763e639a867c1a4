// The match controller of the local two-player mode, on the scene object "ControladorPartido". Every
// step of its match is the core's (ControladorPartidoBase): the table built from the match settings (or
// from the saved local match), the placement phase, the start of play, kickoffs, turn changes and kept
// turns that the player controllers decide, the names and score on screen and the winner. What is the
// local mode's own: its two players on "Player1" and "Player2", its saved record, and the 3D-view
// button shown again after every camera switch.
//
// The phase of the match follows from BolasPosicionadas, the players' flags and the pending delayed
// calls: setting up -> placement (or waiting to resume) -> aiming -> ball in motion -> judging -> ...
// -> finished.
#pragma once

#include "PlayerCtrlEntrenamiento.h"
#include "match/ControladorConLados.h"

class ControladorPartidoEntrenamiento : public ControladorConLados<PlayerCtrlEntrenamiento> {
  public:
    ControladorPartidoEntrenamiento();

    void SalirDeModoLocal();

  protected:
    const char* NombreModo() const override { return "local"; }
    // The game controller names the scene's two players, found on "Player1" and "Player2".
    bool PrepararLados() override;
    const claves::ClavesRegistro* RegistroDelModo() const override;
    // The local mode shows the 3D-view button again after every switch.
    void AlCambiarCamara() override;
};

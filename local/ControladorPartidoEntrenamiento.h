// The match controller of the local two-player mode, on the scene object "ControladorPartido". It builds
// the table from the match settings (or from the saved local match), runs the placement phase, starts
// the match, carries out kickoffs, turn changes and kept turns that the player controllers decide, keeps
// the names and score on screen, declares the winner, and owns the match screen's widgets (the shared
// part of all this lives in ControladorPartidoBase).
//
// The phase of the match follows from BolasPosicionadas, the players' flags and the pending delayed
// calls: setting up -> placement (or waiting to resume) -> aiming -> ball in motion -> judging -> ...
// -> finished.
#pragma once

#include "match/ControladorPartidoBase.h"

class PlayerCtrlEntrenamiento;

class ControladorPartidoEntrenamiento : public ControladorPartidoBase {
  public:
    ControladorPartidoEntrenamiento();

    tg::Ref<PlayerCtrlEntrenamiento> player1, player2;
    tg::Ref<PlayerCtrlEntrenamiento> playerActivo;

    void Awake() override;
    void Start() override;

    void InvokeComenzarPartido();
    void ComenzarPartido(PlayerCtrlEntrenamiento* playerActivoAtr);
    void PasarTurno() override;
    void ConservarTurno() override;
    void ActualizarUI() override;
    void SoltarBola();
    // The local mode shows the 3D-view button again after every switch.
    void CambiarCamara();
    void AsignarEfectoBola(float x, float y);
    void SalirDeModoLocal();

    LadoPartido* Lado1() const override;
    LadoPartido* Lado2() const override;
    LadoPartido* LadoActivo() const override;

  protected:
    const char* NombreModo() const override { return "local"; }
};

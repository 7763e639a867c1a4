// The human side of a single-player match (scene object "Player1"): places its balls by hand, prepares
// each shot (the shot controls come up), strikes with the slider's power and the joystick's spin, and
// six seconds later has the shot judged (LadoUnJugador::ComprobarTurno).
#pragma once

#include "LadoUnJugador.h"

class PlayerCtrlUnJugador : public LadoUnJugador {
  public:
    PlayerCtrlUnJugador();

    void Start() override;
    void Update(float dt) override;

    void PosicionarBola();
    void PrepararTiro() override;
    void GolpearBola(int potencia);
    bool EsBot() const override { return false; }
};

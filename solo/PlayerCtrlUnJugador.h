// The human side of a single-player match (scene object "Player1"): places its balls by hand, prepares
// each shot (the shot controls come up), strikes with the slider's power and the joystick's spin, and
// six seconds later has the shot judged (LadoUnJugador::ComprobarTurno).
#pragma once

#include "LadoUnJugador.h"

class PlayerCtrlUnJugador : public LadoUnJugador {
  public:
    PlayerCtrlUnJugador();

    float efectoBolaY = 0.f;  // side spin of the next shot, -1..1 (the joystick's horizontal axis)
    float efectoBolaX = 0.f;  // the joystick's vertical axis (stored, not played)

    void Start() override;
    void Update(float dt) override;

    void PosicionarBola();
    void SoltarBola() override;
    void PrepararTiro() override;
    void CambiarBola();
    void GolpearBola(int potencia);
    void invokeEfectoBola();
    bool EsBot() const override { return false; }
};

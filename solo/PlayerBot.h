// The computer side of a single-player match (scene object "PlayerBot"). It needs no input: it puts its
// balls on the points of one of three layouts (drawn once per match from the world's seeded random
// source), and on each turn in play picks the ball nearest to PuntoFutbol2 whose path to the football is
// clear, aims the cue at PuntoFutbol and strikes 2 s later with a fixed force; its shot is judged 6 s after
// the strike (LadoUnJugador::ComprobarTurno). It never plays spin.
#pragma once

#include <vector>

#include "LadoUnJugador.h"
#include "runtime/Math.h"

class PlayerBot : public LadoUnJugador {
  public:
    // The force of every computer strike: the same as a human strike with the slider at 300.
    static constexpr float kFuerza = 300.f;
    // Seconds from the start of a placement turn to the ball being put down, and from the start of a
    // turn in play to the strike.
    static constexpr double kEsperaColocar = 1.0;
    static constexpr double kEsperaGolpe = 2.0;
    // The two side rays of the blocking test start this far from the ball's centre along world x.
    static constexpr float kDesvioRayo = 0.5f;

    PlayerBot();

    tg::ObjectRef PuntoFutbol;           // the aim point
    tg::ObjectRef PuntoFutbol2;          // the reference point for choosing a ball
    std::vector<tg::Vec3> BolasPosList;  // the layout in use (world points), drawn at the first activation
    std::vector<tg::Vec3> BolasPosList0, BolasPosList1, BolasPosList2;

    void Start() override;
    void OnEnable() override;

    void invokeSoltarBola();
    void PosicionarBola();
    void SoltarBola() override;
    void CambiarBola();
    void PrepararTiro() override;
    void CalcularBolaCercana();
    void GolpearBola();
    bool EsBot() const override { return true; }

    // Which layout the match drew (0, 1 or 2; -1 before the first activation).
    int layoutElegido() const { return layout_; }

  protected:
    bool ReconstruirAlJuzgar() const override { return true; }

  private:
    int layout_ = -1;
};

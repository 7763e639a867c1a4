// The trigger volume inside one goal of the single-player mode (ArcoPartido). A player ball entering
// stops every ball and is the mover's foul, with the whistle's sound and no sign: the mover's own ball
// is removed, a rival's ball is hidden until its owner places it again and this goal switches off.
#pragma once

#include "match/ArcoPartido.h"

namespace tg {
class GameObject;
}

class ArcoUnJugador : public ArcoPartido {
  public:
    tg::ObjectRef BolasEnMesaTransform;  // the parent of every player ball

  protected:
    bool SacaSinTiro() const override { return true; }
    const char* PrefijoGolEnContra() const override { return "Goal against of "; }
    // Every ball stops; the football rolls on.
    void DetenerAlCobrar() override;
    // The human picks from a one-ball list; the computer keeps its index, which names its layout spot.
    void TrasDevolver(tg::GameObject& ball, LadoPartido& dueno) override;
    std::string LineaFaltaAlRival(const LadoPartido& dueno) const override;
    void SenalDeFalta(const LadoPartido& activo) override;
};

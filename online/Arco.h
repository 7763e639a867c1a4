// A goal of the online match: the trigger volume inside one goal, defended by `ArcoPlayer`. Only the
// client whose side is to move judges what enters it, and it sends the outcome instead of applying it:
// a player ball is Falta(its identity), the football in the rival's goal is Gol, in one's own goal
// GolEnContra (the own-goal flag is raised at once). After a goal the goal object stays on: this goal's
// trigger and the football's collider are switched off on the judging client, and the kick-off
// switches them on again on both. Both clients carry out the foul by the core's rule (CobrarFalta):
// the owner removes its own ball from the room, a rival's ball shows beside the pitch.
#pragma once

#include "match/ArcoPartido.h"

class ControladorPartido;

class Arco : public ArcoPartido {
  public:
    // Switches this goal's trigger on or off.
    void Abrir(bool abierto);

  protected:
    bool Juzga() const override;
    void BolaEnArco(tg::GameObject& ball) override;
    void GolAFavor(LadoPartido& activo) override;
    void GolPropio(LadoPartido& activo) override;
    void QuitarBolaPropia(tg::GameObject& ball) override;
    void TrasDevolver(tg::GameObject& ball, LadoPartido& dueno) override;
    void SenalDeFalta(const LadoPartido& activo) override;

  private:
    ControladorPartido* partido() const;
};

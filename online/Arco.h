// A goal of the online match: the trigger volume inside one goal, defended by `ArcoPlayer`. Only the
// client whose side is to move judges what enters it, and it sends the outcome instead of applying it:
// a player ball is Falta(its identity), the football in the rival's goal is Gol, in one's own goal
// GolEnContra (the own-goal flag is raised at once). After a goal the goal object stays on: this goal's
// trigger and the football's collider are switched off on the judging client, and the kick-off
// switches them on again on both.
#pragma once

#include "match/ArcoPartido.h"

class ControladorPartido;
class PlayerCtrl;

class Arco : public ArcoPartido {
  public:
    tg::Ref<ControladorPartido> CtrlPartido;
    tg::Ref<PlayerCtrl> ArcoPlayer;

    void Awake() override;

    ControladorPartidoBase* Controlador() const override;
    LadoPartido* Defensor() const override;
    // Switches this goal's trigger on or off.
    void Abrir(bool abierto);

  protected:
    bool Juzga() const override;
    void BolaEnArco(tg::GameObject& ball) override;
    void GolAFavor(LadoPartido& activo) override;
    void GolPropio(LadoPartido& activo) override;
    tg::Text* TextoGol() const override;
    const char* PrefijoGolEnContra() const override { return "goal against of "; }
};

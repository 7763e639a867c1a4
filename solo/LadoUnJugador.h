// What the two sides of a single-player match have in common beyond every side's (LadoPartido): the
// human (PlayerCtrlUnJugador) and the computer (PlayerBot) start placing and preparing a shot the same
// way, and their judgement begins with the winner check. The match controller, the balls and the goals
// talk to a side through this interface; each side's object carries exactly one of the two behaviours.
#pragma once

#include "match/LadoPartido.h"

class CtrlPartidoUnJugador;
class HandlerTouchUnJugador;
class SliderPotenciaUnJugador;

class LadoUnJugador : public LadoPartido {
  public:
    tg::Ref<HandlerTouchUnJugador> _HandlerTouch;
    tg::Ref<SliderPotenciaUnJugador> SliderPot;

    void Awake() override;

    virtual bool EsBot() const = 0;

    CtrlPartidoUnJugador* controlador() const { return CtrlPartido.get(); }
    ControladorPartidoBase* Controlador() const override;
    // The other side of the match, if the controller knows both.
    LadoUnJugador* Rival() const;

  protected:
    // Balls that left the table come back to their kick-off spots, then the list is rebuilt from the
    // ball container (inactive balls included).
    void ListaParaTiro() override;
    // Every judgement starts with the winner check; a finished match judges nothing more.
    bool AntesDeJuzgar() override;
    // After a foul the rival gets its double turn first, then the turn passes.
    void PasarTrasFalta() override;
    ModoPartido Modo() const override { return ModoPartido::UnJugador; }

    tg::Ref<CtrlPartidoUnJugador> CtrlPartido;
};

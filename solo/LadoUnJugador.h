// What the two sides of a single-player match have in common: the human (PlayerCtrlUnJugador) and the
// computer (PlayerBot) carry the same turn fields, build their ball lists the same way and judge a
// finished shot by the same rules. The match controller, the balls and the goals talk to a side through
// this interface; each side's object carries exactly one of the two behaviours.
#pragma once

#include <string>
#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class CtrlPartidoUnJugador;
class HandlerTouchUnJugador;
class SliderPotenciaUnJugador;
namespace tg {
class AudioSource;
}

class LadoUnJugador : public tg::Behaviour {
  public:
    LadoUnJugador();

    std::string NombrePlayer;
    bool PlayerBolasPosicionadas = false;
    bool FaltaAFavor = false;  // a ball of this side went into a goal by the rival's shot: place it again
    bool DobleTurno = false;   // the rival fouled: a second shot after the next one
    bool GolInvalido = false;  // the current shot is a foul
    bool GolEnContra = false;  // the current shot scored an own goal
    int GolesActuales = 0;
    int golesAnteriores = 0;  // the score when the current shot was struck
    int bolaIndice = 0;       // index of the selected ball in BolasList, kept from turn to turn
    tg::ObjectRef BolasEnMesaTransform;
    tg::ObjectRef PaloTransform;
    std::vector<tg::ObjectRef> BolasList;
    tg::ObjectRef BolaSeleccionada;
    tg::Ref<HandlerTouchUnJugador> _HandlerTouch;
    tg::Ref<SliderPotenciaUnJugador> SliderPot;
    tg::ObjectRef FlechaBola;
    tg::ObjectRef IndicadorFutbol;
    tg::Ref<tg::AudioSource> AudioSource1;
    std::string TacoClip = "Taco";

    void Awake() override;

    virtual void PrepararTiro() = 0;
    virtual void SoltarBola() = 0;
    virtual bool EsBot() const = 0;

    // The shot is judged six seconds after the strike; the outcomes follow two seconds later.
    void ComprobarTurno();
    void invokeGolInvalido();
    void invokeGolValido();

    CtrlPartidoUnJugador* controlador() const { return CtrlPartido.get(); }
    // The other side of the match, if the controller knows both.
    LadoUnJugador* Rival() const;
    // This side's balls still on the table (active objects tagged "Bola").
    int BolasEnMesa() const;
    void DumpState(nlohmann::json& entry) const override;

  protected:
    // BolasList = the children of "BolasEnMesa" (inactive ones included) whose ball this side owns, then
    // the selection at bolaIndice (back to 0 when the index is past the end).
    void ConstruirLista();
    void AjustarIndice();
    // The common start of placing a ball: the football leaves the table and the selected ball shows,
    // its behaviour running, with the arrow on it. False when there is no ball to place (or no
    // controller).
    bool SacarBolaSeleccionada();
    // The selected ball is put down where it stands: its behaviour runs and it remembers the spot.
    void DejarBolaSeleccionada();
    // The common start of preparing a shot: both goals shown, the table stopped, strays brought back
    // and the ball list rebuilt. False when this side has no ball left (the turn then passes).
    bool EmpezarTiro();
    // The aim arrow on the selected ball and the marker on the football.
    void MarcarTiro();
    // The next ball of the list; past the last one, back to the first and this side's balls are all
    // placed.
    void AvanzarBola();
    // Whether ComprobarTurno rebuilds the ball list before looking for a touch of the football.
    virtual bool ReconstruirAlJuzgar() const { return false; }

    tg::Ref<CtrlPartidoUnJugador> CtrlPartido;
};

// The match controller of the single-player mode (scene 2), on the scene object "ControladorPartido":
// the human (PlayerCtrlUnJugador on "Player1") against the computer (PlayerBot on "PlayerBot"). It lays
// out the table from the match settings or the saved single-player match, runs the placement phase in
// which the two sides put one ball down in turn, starts play, passes or keeps the turn, runs kick-offs,
// keeps the scoreboard, declares the winner and serves the match screen's buttons (the shared part of
// all this lives in ControladorPartidoBase).
//
// playerActivo is the scene object of the side to move; every test of the active side compares it with
// the human's or the computer's object. Only the active side's object is on during play.
#pragma once

#include "match/ControladorPartidoBase.h"

class LadoUnJugador;
class PlayerBot;
class PlayerCtrlUnJugador;

class CtrlPartidoUnJugador : public ControladorPartidoBase {
  public:
    CtrlPartidoUnJugador();

    tg::Ref<PlayerCtrlUnJugador> player1;
    tg::Ref<PlayerBot> playerBot;
    tg::ObjectRef playerActivo;
    tg::ObjectRef HandlerTouch;
    tg::ObjectRef Hud3D;

    void Awake() override;
    void Start() override;

    void ComenzarPartido(tg::GameObject* playerInicial);
    void InvokeComenzarPartido();
    void PasarTurno() override;
    void ConservarTurno() override;
    void SoltarBola();
    void ActualizarUI() override;
    void CambiarCamara();
    void AsignarEfectoBola(float x, float y);
    void SalirDeModo1Jugador();

    // The two sides through their common interface, and the side a scene object carries (or null).
    LadoUnJugador* Humano() const;
    LadoUnJugador* Bot() const;
    LadoUnJugador* LadoDe(const tg::GameObject* o) const;
    LadoUnJugador* Activo() const { return LadoDe(playerActivo.get()); }
    bool HumanoActivo() const;
    LadoPartido* Lado1() const override;
    LadoPartido* Lado2() const override;
    LadoPartido* LadoActivo() const override;
    // While the computer aims, nothing of the human's turns its cue: the turn buttons go and any held
    // turn is let go.
    void BloquearGiroPalo();
    // A ball that left the table (through a goal switched off while it rolled) comes back: the football
    // to the centre spot, a player ball to its kick-off spot. Run before every shot is prepared.
    void RecogerBolasFuera();
    // 1 the human won, 2 the computer, 3 a drawn end (no ball left on either side), 0 still playing.
    int ganador() const { return ganador_; }

  protected:
    const char* NombreModo() const override { return "solo"; }
    // Who won (1 the human, 2 the computer, 3 a drawn end).
    void DumpModo(nlohmann::json& out) const override;
    // Only the human turns the cue.
    bool PuedeGirarPalo() const override { return HumanoActivo(); }
    // In play the computer's blocking rays must see the balls (while placing, the finger's ray must not).
    bool BolasVisiblesParaRayos() const override { return true; }

    // Who won, and the 3D badge goes.
    void AlTerminar(LadoPartido& ganador, bool empate) override;

  private:
    int ganador_ = 0;
};

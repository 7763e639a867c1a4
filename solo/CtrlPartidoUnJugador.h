// The match controller of the single-player mode (scene 2), on the scene object "ControladorPartido":
// the human (PlayerCtrlUnJugador on "Player1") against the computer (PlayerBot on "PlayerBot"). The turn
// flow and the set-up are the core's (ControladorPartidoBase); what is this mode's own: the computer's
// object asleep until its first turn, its name on the scoreboard, the highlight in green, halves that
// stay as the scene has them during the first placement, the 3D-view button only for the human's turn,
// the cue's colour only for a resumed match, flags in the sides' whole materials, balls that left the
// table brought back before each shot, and who won.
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
    void Activar(LadoPartido& lado) override;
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

    // The human named by the settings on "Player1", the computer on "PlayerBot", asleep.
    bool PrepararLados() override;
    const claves::ClavesRegistro* RegistroDelModo() const override;
    // A new match keeps the scene's cue; a resumed one takes the human's colour.
    bool TacoDelColor() const override;
    // "Bolas Cargadas".
    void AlRestaurarBolas() override;
    bool BanderasConMaterial() const override { return true; }
    bool CierraMitades() const override { return false; }
    // Only when the human's turn comes.
    bool Vista3DAlPasar(const LadoPartido& siguiente) const override;
    void BotonesAlConservar() override {}
    const char* LineaCambioDeTurno() const override { return nullptr; }
    bool NombresEnMarcador(std::string& uno, std::string& dos) const override;
    tg::Color ColorDelTurno() const override { return Verde; }
    // Play starts with the side that placed last.
    LadoPartido* PrimeroTrasColocar() const override { return nullptr; }

  private:
    int ganador_ = 0;
};

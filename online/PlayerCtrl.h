// One side of an online match (objects "Player1" and "Player2", network identities fixed in the scene).
// On each client only the side this client plays does any work: it creates and owns its balls through
// the room service, places them, prepares, strikes and judges its shots, and sends every outcome as a
// remote call that both clients apply. The other side's object only holds that side's name, score and
// flags, which the match controller's handlers keep.
//
// Differences from the local side: the ball template is the side's own and its balls are networked;
// the kick-off spot of a placed ball travels with EstablecerPosicion; the list of balls is rebuilt from
// the table before each shot and an index past its end goes to the last ball; the judgement is the one
// rule of JuicioTiro, each of its steps sent as the remote call of the same name, with English texts.
#pragma once

#include "match/LadoPartido.h"

class ControladorPartido;
class HandlerTouch;
class SliderPotencia;

class PlayerCtrl : public LadoPartido {
  public:
    PlayerCtrl();

    // The side's name on this mode's screens.
    std::string& Nombre = NombrePlayer;
    bool PuedoPosicionar = true;
    std::string BolaPrefab = "Bola";
    tg::Ref<HandlerTouch> _HandlerTouch;
    tg::Ref<SliderPotencia> SliderPot;
    tg::ObjectRef PosicionarBolaBttn;

    void Awake() override;
    void Update(float dt) override;

    void InstanciarBolas();
    void CargarBola(float x, float z);
    void PosicionarBola();
    void SoltarBola() override;
    // The list is rebuilt from the table before the next ball is taken.
    void CambiarBola() override;
    void PrepararPrimerTiro() override;
    void PrepararTiro() override;
    void GolpearBola(int potencia);

    // The line dropped: the shot in flight is void (its judgement would reach nobody).
    void AnularTurno();
    // After coming back: the spots of the balls this side put down go out again, and the side's
    // placed report unless the other client has it already.
    void RetomarColocacion(bool reportada);

    ControladorPartido* controlador() const { return CtrlPartido.get(); }
    ControladorPartidoBase* Controlador() const override;
    // This side's network identity (fixed in the scene).
    int32_t Identidad() const;

  protected:
    // The judgement (six seconds after the strike, on the striking client only) is the shared one;
    // each of its steps is sent: the rest spots first, then SaqueDelMedio, Falta2, ConservarTurno or
    // PasarTurno, and two seconds after a foul AnularGol, PasarTurno and the rival's double turn.
    bool AntesDeJuzgar() override;
    void SaqueAlJuzgar() override;
    void FaltaAlJuzgar(const std::string& texto) override;
    void SeguirTurno(bool conservar) override;
    void QuitarGol() override;
    void SacarFutbol() override;
    IdiomaMensaje IdiomaDelJuicio() const override { return IdiomaMensaje::Ingles; }
    void PasarTrasFalta() override;
    ModoPartido Modo() const override { return ModoPartido::Online; }
    // The side's balls on the table, in the tag search's order (inactive ones are not on the table).
    void ListaParaTiro() override;

  private:
    void Preparar(bool reconstruir);
    // Player1BolasPosM or Player2BolasPosM, for this side.
    void EnviarColocadas() const;
    tg::Ref<ControladorPartido> CtrlPartido;
};

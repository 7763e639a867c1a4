// What every side of a match is, whatever the mode (a local player, the single-player human or
// computer, an online client's side): its name, score and per-shot flags, its balls and the selected
// one, and the judgement of its own shot six seconds after it strikes, by the one rule of JuicioTiro.
// The mode's side class adds how it places, prepares and strikes; the match controller, the balls and
// the goals reach a side through this class.
#pragma once

#include <string>
#include <vector>

#include "JuicioTiro.h"
#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorPartidoBase;
class SliderPotenciaPartido;
namespace tg {
class AudioSource;
}

class LadoPartido : public tg::Behaviour {
  public:
    LadoPartido();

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
    tg::ObjectRef FlechaBola;
    tg::ObjectRef IndicadorFutbol;
    tg::Ref<tg::AudioSource> AudioSource1;
    std::string TacoClip = "Taco";
    float efectoBolaY = 0.f;  // side spin of the next shot, -1..1 (the joystick's horizontal axis)
    float efectoBolaX = 0.f;  // the joystick's vertical axis (stored, not played)

    void Awake() override;

    virtual void PrepararTiro() = 0;
    // The first shot of a resumed match (online the ball list is the one the side made as it loaded).
    virtual void PrepararPrimerTiro() { PrepararTiro(); }
    // The ball being placed by hand is put down where it stands. A ball placed again after a foul
    // keeps the turn with this side; otherwise the turn passes and the next ball of the list is
    // selected.
    virtual void SoltarBola();
    // The next ball of the list (AvanzarBola); in play, its shot is prepared.
    virtual void CambiarBola();
    // A ball placed again after a foul is down: by default the turn is kept with this side.
    virtual void TrasRecolocar();
    // 1.5 s after a strike with spin: the ball's spin ends and the next shot starts with none.
    void invokeEfectoBola();

    // The shot is judged six seconds after the strike; a foul or a goal is resolved two seconds later.
    void ComprobarTurno();
    void invokeGolInvalido();
    void invokeGolValido();
    // This side's shot is under way: from the strike until its verdict is carried out.
    bool TurnoPendiente() const;

    // The side's match controller (found at creation on "ControladorPartido").
    virtual ControladorPartidoBase* Controlador() const = 0;
    // This side's balls still on the table (active objects tagged "Bola").
    int BolasEnMesa() const;
    // `ball` was handed back to this side by a foul and waits to be put down again: the side is in its
    // re-placement, the ball is in its list and not placed.
    bool EsperaColocarse(const tg::GameObject& ball) const;
    void DumpState(nlohmann::json& entry) const override;

  protected:
    // BolasList = the children of "BolasEnMesa" (inactive ones included) whose ball this side owns, then
    // the selection at bolaIndice (back to 0 when the index is past the end).
    void ConstruirLista();
    void AjustarIndice();
    // The strike: the selected ball gets cue-forward x `fuerza` over one physics step (and the shot's
    // spin for 1.5 s when `conEfecto`; the mode's side registers "invokeEfectoBola"), the cue is put away
    // with its knock, and the shot is judged six seconds later. The caller hides its shot controls.
    void Golpear(float fuerza, bool conEfecto);
    // The shot controls of a side played on this device. Shown when its shot is ready: power, strike,
    // change ball, camera, spin and cue turns, with the aim line on, the spin arrows off, the power
    // slider reset and the cue on the selected ball, then the save button. Hidden again once it
    // strikes, with the kick-off sign, and `extra` (a mode's own control) with them.
    void MostrarControlesDeTiro(SliderPotenciaPartido* slider);
    // The common start of preparing a shot: both goals shown, the table stopped and the ball list made
    // for the shot (ListaParaTiro). False when this side has no ball left: "Sin bolas", and the turn
    // passes.
    bool EmpezarTiro();
    // The aim arrow on the selected ball and the marker on the football.
    void MarcarTiro();
    // A shot prepared on this screen by a player's hand: EmpezarTiro, then AbrirTiro. False when there
    // was nothing to strike.
    bool PrepararTiroAMano(SliderPotenciaPartido* slider);
    // The marks of the shot, no spin yet, and the shot controls up.
    void AbrirTiro(SliderPotenciaPartido* slider);
    // The strike with the slider's power and the spin set on the joystick, then the shot controls go
    // (and `extra`, the mode's own overlay).
    void GolpearConEfecto(int potencia, const tg::ObjectRef& extra = {});
    // The common start of placing a ball: the football leaves the table and the selected ball shows,
    // its behaviour running, with the arrow on it. False when there is no ball to place (or no
    // controller).
    bool SacarBolaSeleccionada();
    // The selected ball is put down where it stands: its behaviour runs and it remembers the spot.
    void DejarBolaSeleccionada();
    // The next ball of the list; past the last one, back to the first and this side's balls are all
    // placed.
    void AvanzarBola();
    // In a re-placement after a foul, selects the next ball of the list that still waits to be put
    // down (one shot can send two of this side's balls into the two goals); false when none waits.
    bool SeleccionarOtraEnEspera();
    // How the mode makes the ball list for a shot; by default rebuilt from the ball container.
    virtual void ListaParaTiro() { ConstruirLista(); }
    void OcultarControlesDeTiro(const tg::ObjectRef& extra = {});
    // --- the steps of the judgement that a mode's rules give differently ---
    // Run before anything is judged; false stops the judgement.
    virtual bool AntesDeJuzgar() { return true; }
    // Whether the ball list is rebuilt before looking for a touch of the football.
    virtual bool ReconstruirAlJuzgar() const { return false; }
    // How the verdict is carried out: the kick-off of an own goal, the no-touch foul's sign, the turn
    // passed or kept, and, two seconds after a foul, the goal taken back and the football brought out
    // of a net. Offline the controller does each at once; the online side sends each as a remote call.
    virtual void SaqueAlJuzgar();
    virtual void FaltaAlJuzgar(const std::string& texto);
    virtual void SeguirTurno(bool conservar);
    virtual void QuitarGol();
    virtual void SacarFutbol();
    // The language of the judgement's foul text (the interface's message rule; English online).
    virtual IdiomaMensaje IdiomaDelJuicio() const;
    // After a foul the turn passes and the rival gets a double turn, in the mode's order.
    virtual void PasarTrasFalta() = 0;
    // A goal of this shot was taken back.
    virtual void GolAnulado() {}
    virtual ModoPartido Modo() const = 0;
};

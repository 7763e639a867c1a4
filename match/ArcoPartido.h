// What every goal is, whatever the mode: the trigger volume inside one goal. The football entering
// scores for the side to move, or in that side's own goal for the rival (an own goal); a player ball
// entering is the mover's foul, which the mode's goal resolves (its own ball removed, a rival's ball
// sent back to its owner). A goal is live while its goal object is on, and switches itself off after
// it has scored; before the first kick-off nothing counts. A ball that comes to rest in a goal while it
// is switched off is judged with the shot that sent it there (JuzgarBolasDentro), never with the next:
// a kick-off brings it back to its spot, and a foul judges it before the turn passes.
#pragma once

#include <string>

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class BolaPartido;
class ControladorPartidoBase;
class LadoPartido;
namespace tg {
class Text;
}

class ArcoPartido : public tg::Behaviour {
  public:
    tg::Ref<LadoPartido> ArcoPlayer;  // the side that defends this goal

    // The match controller is the one on "ControladorPartido".
    void Awake() override;
    void OnTriggerEnter(tg::GameObject& other) override;

    ControladorPartidoBase* Controlador() const { return controlador_.get(); }
    // The side that defends this goal.
    LadoPartido* Defensor() const { return ArcoPlayer.get(); }
    // The rival's ball goes back to its owner to be placed again: unplaced, a trigger again, waiting
    // beside the pitch, the owner's only ball to place, with the match back in placement.
    void DevolverAlDueno(tg::GameObject& ball, BolaPartido& bola, LadoPartido& dueno);
    // The player balls lying in this goal while it is switched off (one followed the football in, or
    // came in after a rival's ball) are judged now, by the rule of a live goal, with the shot under way.
    // Nothing while the goal is live: an entry there is judged as it happens. True when a ball was judged.
    bool JuzgarBolasDentro();
    // What the football going in does to the match, on the shot of `activo`: a goal for it, or an own
    // goal, the rival scoring; each with its sign in the mode's words and its sound. The winner check
    // is the caller's (online, every client applies this when the striker's call comes).
    void AnotarGol(LadoPartido& activo);
    void AnotarGolPropio(LadoPartido& activo);
    // A player ball in a goal on the shot of `activo`: the shot is a foul; the striker's own ball (or
    // one with no owner) leaves the match, a rival's goes back to its owner to be placed again; then the
    // mode's whistle. Online every client applies it when the striker's call comes.
    void CobrarFalta(tg::GameObject& ball, LadoPartido& activo);

  protected:
    // Whether this device judges what enters the goal (every device offline).
    virtual bool Juzga() const { return true; }
    // Whether a player ball found while no shot is under way goes back to the pitch (SacarSinTiro) rather
    // than being judged: the offline modes, which hold the whole table on one device.
    virtual bool SacaSinTiro() const { return false; }
    // A player ball entered while this goal is live: the foul of the side to move (CobrarFalta).
    virtual void BolaEnArco(tg::GameObject& ball);
    // The words before the name of an own goal's shooter on the goal sign.
    virtual const char* PrefijoGolEnContra() const { return "goal against of "; }
    // --- the steps of a foul that a mode's rules give differently ---
    // The table as the foul is called: every body stops.
    virtual void DetenerAlCobrar();
    // The striker's own ball leaves the match.
    virtual void QuitarBolaPropia(tg::GameObject& ball) { Destroy(ball); }
    // After a rival's ball went back to its owner: the owner places from its first ball, the ball is
    // shown beside the pitch and this goal switches off.
    virtual void TrasDevolver(tg::GameObject& ball, LadoPartido& dueno);
    virtual std::string LineaFaltaAlRival(const LadoPartido& /*dueno*/) const { return "Falta Al rival"; }
    // The whistle sign with the striker's name.
    virtual void SenalDeFalta(const LadoPartido& activo);
    // The football went in: a goal for the side to move, or an own goal (the rival scores), each with
    // its sign, sound and winner check; then the goal switches itself off.
    virtual void GolAFavor(LadoPartido& activo);
    virtual void GolPropio(LadoPartido& activo);
    // The goal object that owns this trigger (the trigger volume may be its child).
    tg::GameObject& Arco() const;

  private:
    // A player ball the goal finds while the side to move has no shot under way: the table was at rest,
    // so it lay in the goal as the goal came back on and no shot of this turn sent it there. It is no
    // foul of anyone: it goes back to its kick-off spot (or the nearest free one). True when it did.
    bool SacarSinTiro(tg::GameObject& ball);
    // Whether `ball`'s sphere overlaps this goal's trigger volume.
    bool Contiene(const tg::GameObject& ball) const;

    tg::Ref<ControladorPartidoBase> controlador_;
};

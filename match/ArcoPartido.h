// What every goal is, whatever the mode: the trigger volume inside one goal. The football entering
// scores for the side to move, or in that side's own goal for the rival (an own goal); a player ball
// entering is the mover's foul, which the mode's goal resolves (its own ball removed, a rival's ball
// sent back to its owner). A goal is live while its goal object is on, and switches itself off after
// it has scored; before the first kick-off nothing counts. A ball that comes to rest in a goal while it
// is switched off is judged with the shot that sent it there (JuzgarBolasDentro), never with the next:
// a kick-off brings it back to its spot, and a foul judges it before the turn passes.
#pragma once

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
    void OnTriggerEnter(tg::GameObject& other) override;

    virtual ControladorPartidoBase* Controlador() const = 0;
    // The side that defends this goal.
    virtual LadoPartido* Defensor() const = 0;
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

  protected:
    // Whether this device judges what enters the goal (every device offline).
    virtual bool Juzga() const { return true; }
    // Whether a player ball found while no shot is under way goes back to the pitch (SacarSinTiro) rather
    // than being judged: the offline modes, which hold the whole table on one device.
    virtual bool SacaSinTiro() const { return false; }
    // A player ball entered while this goal is live.
    virtual void BolaEnArco(tg::GameObject& ball) = 0;
    // The label that names who scored, and the words before the name of an own goal's shooter.
    virtual tg::Text* TextoGol() const = 0;
    virtual const char* PrefijoGolEnContra() const = 0;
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
};

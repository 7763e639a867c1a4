// What every mode's table drag area is: it moves the on-screen drag handle with the finger; in play it
// aims the cue at the touched point of the table (main camera only, no turn button held), during
// placement the ball being placed follows it. The mode's class names its controller and says whose
// touches count.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

class ControladorPartidoBase;

class HandlerTouchPartido : public tg::Behaviour {
  public:
    tg::ObjectRef Handler;        // the on-screen drag handle
    tg::ObjectRef PaloTransform;  // the cue

    void Awake() override;
    // A drag on the drag area reached this screen point (pixels).
    void OnDrag(tg::Vec2 screenPoint);
    void apuntarPalo();
    void posicionarBola(tg::GameObject& bolaTransform);

    virtual ControladorPartidoBase* Controlador() const = 0;

  protected:
    // Whether a touch counts now (every player's in the local mode; the human's in single-player).
    virtual bool AceptaToque() const { return true; }
    // Where the ray from the main camera through the handle meets the table, if anywhere.
    bool PuntoBajoHandler(tg::Vec3& hit) const;
};

// The table's drag area in the single-player mode. Only the human drives it: the on-screen handle follows
// the finger; in play it aims the cue at the touched point of the table, during placement the human's
// ball being placed follows it. While the computer is to move a drag changes nothing.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

class CtrlPartidoUnJugador;

class HandlerTouchUnJugador : public tg::Behaviour {
  public:
    tg::Ref<CtrlPartidoUnJugador> ctrlPartido;
    tg::ObjectRef Handler;        // the on-screen drag handle
    tg::ObjectRef PaloTransform;  // the cue

    void Awake() override;
    // A drag on the drag area reached this screen point (pixels).
    void OnDrag(tg::Vec2 screenPoint);
    void apuntarPalo();
    void posicionarBola(tg::GameObject& bolaTransform);
    // Puts the handle over a point of the table (the computer shows where it aims).
    void MoverHandlerA(tg::Vec3 punto);

  private:
    // Where the ray from the main camera through the handle meets the table, if anywhere.
    bool PuntoBajoHandler(tg::Vec3& hit) const;
};

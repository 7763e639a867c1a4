// The table's drag area in the local mode: moves the on-screen drag handle with the finger; during play
// it aims the cue at the touched point of the table, during placement the ball being placed follows it.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

class ControladorPartidoEntrenamiento;

class HandlerTouchEntrenamiento : public tg::Behaviour {
public:
    tg::Ref<ControladorPartidoEntrenamiento> ctrlPartido;
    tg::ObjectRef Handler;        // the on-screen drag handle
    tg::ObjectRef PaloTransform;  // the cue

    void Awake() override;
    // A drag on the drag area reached this screen point (pixels).
    void OnDrag(tg::Vec2 screenPoint);
    void apuntarPalo();
    void posicionarBola(tg::GameObject& bolaTransform);

private:
    // Where the ray from the main camera through the handle meets the table, if anywhere.
    bool PuntoBajoHandler(tg::Vec3& hit) const;
};

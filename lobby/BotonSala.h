// The button of one entry in the lobby's room list: pressing it joins the room whose name the entry
// shows.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorJuego;

class BotonSala : public tg::Behaviour {
  public:
    BotonSala();

    tg::Ref<ControladorJuego> ctrlJuego;  // the game controller, found by its tag at creation

    void Awake() override;
    // Joins the room named by the entry's first text label.
    void EntrarSala();
};

// The rematch offered on the online final board, on the scene object "ControladorPartido" of scene 1.
// A press of "RevanchaBtn" asks the room service for it and shows that this player waits for the
// rival; once both have asked, the service starts it (RematchStart) and loads the match scene again:
// the same two players in the same room, the sides swapped (the player who played side 2, second,
// plays side 1 and starts; colours and names follow their players), no new toss, a fresh score.
// A rival who asks first is shown under the button ("Tu rival quiere la revancha"), so the player knows
// one press starts it. A rival who leaves the room, or goes back to the menu, takes the offer away: the
// button goes and a notice says why.
#pragma once

#include "net/NetListener.h"
#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorPartido;

class Revancha : public tg::Behaviour, public tg::net::NetListener {
  public:
    Revancha();

    // The button, the waiting text and the notice of a rival who left, on the final board.
    tg::ObjectRef Boton;
    tg::ObjectRef Espera;
    tg::ObjectRef RivalSeFue;
    tg::ObjectRef RivalPide;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The player pressed the button.
    void PedirRevancha();

    void OnRematchStart() override;
    void OnRematchAsked(const tg::net::NetMember& member) override;
    void OnMemberLeft(const tg::net::NetMember& member, bool lost) override;
    void OnRefused(tg::net::NetOp op, tg::net::NetReason reason) override;
    // The room or the line changed: whether a rival is there to play again is shown anew.
    void OnMemberEntered(const tg::net::NetMember&) override { MostrarEstado(); }
    void OnMemberAway(const tg::net::NetMember&) override { MostrarEstado(); }
    void OnMemberBack(const tg::net::NetMember&) override { MostrarEstado(); }
    void OnDisconnected(tg::net::NetReason) override { MostrarEstado(); }
    void OnReconnecting() override { MostrarEstado(); }
    void OnRejoined(std::span<const tg::net::NetObjectInfo>) override { MostrarEstado(); }

    bool pedida() const { return pedida_; }
    bool rivalFuera() const { return rivalFuera_; }
    bool rivalPidio() const { return rivalPidio_; }

  private:
    // The room still holds this player and one rival, in its seat.
    bool HayRival() const;
    void MostrarEstado();
    bool escuchando_ = false;
    bool pedida_ = false;
    bool rivalFuera_ = false;
    bool rivalPidio_ = false;
};

// One player ball of the online match (tag "Bola"), made through the room service from the ball
// template by the client whose side owns it; the other client holds a copy with the same identity.
// It learns its side (EstablecerPlayer) and its kick-off spot (EstablecerPosicion) from its owner's
// remote calls. Differences from the local ball: the rival-ball-first foul is sent as Falta2 and the
// football is not stopped; the place-ball label is driven only on the client that is placing.
#pragma once

#include "ControladorPartido.h"
#include "PlayerCtrl.h"
#include "match/BolaDeModo.h"
#include "net/protocol/NetValue.h"

class Bola : public BolaDeModo<ControladorPartido, PlayerCtrl> {
  public:
    // The place-ball button is the match controller's.
    void Awake() override;
    void OnDestroy() override;

    // Remote calls from the ball's creator.
    void EstablecerPlayer(int playerID, bool trigger);
    void EstablecerPosicion(const tg::net::NetVec3& newPos);

  protected:
    bool LlevaBotonColocar() const override;
    std::string TextoBolaContraria(const LadoPartido& activo) const override;
    void FaltaBolaContraria(LadoPartido& activo) override;
};

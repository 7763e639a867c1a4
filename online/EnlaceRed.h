// The online match's link to the room service, on the scene object "ControladorPartido" of scene 1:
// it names the remote methods of the match's classes with their argument types, gives the scene's
// fixed objects their network identities, makes the copies of the balls that the other client creates
// (only from the ball template, only for a member of the room), removes them when their owner has them
// destroyed, and hands the other client's moving bodies to CuerposRed. Everything the match sends goes
// through Enviar, to every member of the room, this client included: a sender applies its own call
// only when the service relays it back, in the server's order with every other call.
//
// A member whose line drops comes back into the same seat (the room service holds it): its link then
// puts the table's balls in line with the room's live objects (removing those destroyed meanwhile,
// copying those made meanwhile) and, until the match's snapshot from the client that stayed has
// arrived, answers only the snapshot's calls; the calls before it are in the snapshot already.
//
// With no room (the scene opened on its own) nothing is sent and nothing arrives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/NetListener.h"
#include "net/protocol/NetValue.h"
#include "runtime/Behaviour.h"
#include "runtime/Math.h"

namespace tg::net {
class NetClient;
}

class EnlaceRed : public tg::Behaviour, public tg::net::NetListener {
  public:
    // A side never has more balls than this on the table; copies beyond it are refused.
    static constexpr int kMaxBolasEnRed = 2 * 7;

    // The network client of the world of `behaviour`, or null.
    static tg::net::NetClient* Cliente(const tg::World& world);
    // The link of that world's online match, or null outside it.
    static EnlaceRed* De(const tg::World& world);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Sends a remote call to every member (this client included). False when nothing was sent.
    bool Enviar(int32_t target, std::string_view method, std::vector<tg::net::NetValue> args = {}) const;
    // A new ball of this client's side from the ball template under "BolasEnMesa", at `world`, with the
    // identity the service gives it (null outside a room).
    tg::GameObject* CrearBola(tg::Vec3 posicion);
    // Asks the service to remove a ball of this client on every member.
    void DestruirBola(int32_t id) const;
    // This client's member number in the room, 0 outside one.
    int32_t MiNumero() const;
    bool EsAnfitrion() const;
    bool EnSala() const;

    // Every identity the scene fixes is bound and the calls held during the scene load go on.
    void Enlazar();

    void OnObjectCreated(const tg::net::NetObjectInfo& object) override;
    void OnObjectDestroyed(int32_t id) override;
    void OnBodyStates(int32_t sender, std::span<const tg::net::NetBodyState> bodies) override;
    void OnMemberLeft(const tg::net::NetMember& member, bool lost) override;
    void OnMemberEntered(const tg::net::NetMember& member) override;
    void OnDisconnected(tg::net::NetReason reason) override;
    void OnMemberAway(const tg::net::NetMember& member) override;
    void OnMemberBack(const tg::net::NetMember& member) override;
    void OnReconnecting() override;
    void OnRejoined(std::span<const tg::net::NetObjectInfo> live) override;

    // While true, the match controller answers only the calls of the snapshot.
    void EsperarEstado(bool esperar);

    uint64_t copiasRechazadas() const { return rechazadas_; }

  private:
    void Registrar(tg::net::NetClient& client);
    tg::GameObject* HacerBola(int32_t id, tg::Vec3 posicion);
    // A copy of another member's object that this match accepts: a ball, of another member, on the
    // table, within the match's count.
    bool CopiaValida(const tg::net::NetObjectInfo& object) const;
    // The name under which the other member is shown while it is away.
    static std::string NombreDe(const tg::net::NetMember& member);
    std::vector<int32_t> enlazados_;
    bool escuchando_ = false;
    uint64_t rechazadas_ = 0;
};

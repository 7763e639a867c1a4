// The online match's link to the room service, on the scene object "ControladorPartido" of scene 1:
// it names the remote methods of the match's classes with their argument types, gives the scene's
// fixed objects their network identities, makes the copies of the balls that the other client creates
// (only from the ball template, only for a member of the room), removes them when their owner has them
// destroyed, and hands the other client's moving bodies to CuerposRed. Everything the match sends goes
// through Enviar, to every member of the room, this client included: a sender applies its own call
// only when the service relays it back, in the server's order with every other call.
//
// With no room (the scene opened on its own) nothing is sent and nothing arrives.
#pragma once

#include <cstdint>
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

    uint64_t copiasRechazadas() const { return rechazadas_; }

  private:
    void Registrar(tg::net::NetClient& client);
    tg::GameObject* HacerBola(int32_t id, tg::Vec3 posicion);
    std::vector<int32_t> enlazados_;
    bool escuchando_ = false;
    uint64_t rechazadas_ = 0;
};

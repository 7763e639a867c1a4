// The online match's link to the room service, on the scene object "ControladorPartido" of scene 1:
// it registers the match's remote calls (LlamadasPartido.h), gives the scene's fixed objects their
// network identities, makes the copies of the balls that the other client creates (only from the ball
// template, only for a member of the room), removes them when their owner has them destroyed, and hands
// the other client's moving bodies to CuerposRed. Everything the match sends goes through Enviar, to
// every member of the room, this client included: a sender applies its own call only when the service
// relays it back, in the server's order with every other call.
//
// It is the match's guard of the calls it receives: it tells the striker (the member who plays the side
// to move; when the turn changes hands, the member who had it keeps the right until the new one makes a
// call that needs it, so the double turn sent after a pass still counts) and the calls its phase takes.
//
// A member whose line drops comes back into the same seat (the room service holds it): its link then
// puts the table's balls in line with the room's live objects (removing those destroyed meanwhile,
// copying those made meanwhile) and, until the match's snapshot from the client that stayed has
// arrived, answers only the snapshot's calls (FaseRed); the calls before it are in the snapshot already.
//
// With no room (the scene opened on its own) nothing is sent and nothing arrives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FaseRed.h"
#include "net/CallerRights.h"
#include "net/NetListener.h"
#include "net/RemoteCall.h"
#include "runtime/Behaviour.h"
#include "runtime/Math.h"

class PlayerCtrl;

class EnlaceRed : public tg::Behaviour, public tg::net::NetListener, public tg::net::CallGuard {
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

    // Sends a declared call to every member (this client included), to the identity it names or to one
    // object's. False when nothing was sent.
    template <auto M, tg::net::Caller R, class... V>
    bool Enviar(const tg::net::RemoteCall<M, R>& llamada, V&&... args) const {
        tg::net::NetClient* c = Cliente(world());
        return c && llamada.Send(*c, std::forward<V>(args)...);
    }
    template <auto M, tg::net::Caller R, class... V>
    bool EnviarA(const tg::net::RemoteCall<M, R>& llamada, int32_t id, V&&... args) const {
        tg::net::NetClient* c = Cliente(world());
        return c && llamada.SendTo(*c, id, std::forward<V>(args)...);
    }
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
    void OnBodyStates(int32_t sender, double time, std::span<const tg::net::NetBodyState> bodies) override;
    void OnMemberLeft(const tg::net::NetMember& member, bool lost) override;
    void OnMemberEntered(const tg::net::NetMember& member) override;
    void OnDisconnected(tg::net::NetReason reason) override;
    void OnMemberAway(const tg::net::NetMember& member) override;
    void OnMemberBack(const tg::net::NetMember& member) override;
    void OnReconnecting() override;
    void OnRejoined(std::span<const tg::net::NetObjectInfo> live) override;

    // The snapshot was applied: the match controller takes every call again.
    void EstadoAplicado();
    FaseRed::Fase fase() const { return fase_.fase(); }

    // The guard of the match's calls.
    bool IsStriker(int32_t member) override;
    bool Admits(int32_t target, std::string_view method) const override;

    uint64_t copiasRechazadas() const { return rechazadas_; }

  private:
    void Registrar(tg::net::NetClient& client);
    tg::GameObject* HacerBola(int32_t id, tg::Vec3 posicion, int32_t dueno);
    // The member number of the player of `lado` in the room (0: none).
    int32_t MiembroDe(const PlayerCtrl* lado) const;
    // A copy of another member's object that this match accepts: a ball, of another member, on the
    // table, within the match's count.
    bool CopiaValida(const tg::net::NetObjectInfo& object) const;
    // The name under which the other member is shown while it is away.
    static std::string NombreDe(const tg::net::NetMember& member);
    std::vector<int32_t> enlazados_;
    bool escuchando_ = false;
    FaseRed fase_;
    // The side to move at the last striker check, and the one that had the turn before it, whose member
    // keeps the right until the new side's member uses it.
    const PlayerCtrl* ladoVisto_ = nullptr;
    const PlayerCtrl* ladoCedente_ = nullptr;
    uint64_t rechazadas_ = 0;
};

// An in-memory network with a room service in it, for tests: several clients in one process talk to
// one RoomServer with no socket, and everything moves only when Step() is called, on virtual time, so
// two worlds stepped together give the same result every run.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "RoomServer.h"
#include "ServerOutput.h"
#include "Transport.h"

namespace tg::net {

class LoopbackTransport;

class LoopbackNetwork final : private server::ServerOutput {
  public:
    // With a `directory` (not owned, outliving the network), its server is one node of a shared lobby.
    explicit LoopbackNetwork(server::ServerConfig config = {}, server::RoomServer::LogFn log = {},
                             server::RoomDirectory* directory = nullptr);
    ~LoopbackNetwork() override;

    // A client's end; the network must outlive it. Any host and port reach the one server.
    std::unique_ptr<LoopbackTransport> CreateTransport();

    // Advances virtual time by `dt`, hands the server what the clients sent (client by client, in the
    // order each sent it), ticks it, and queues its replies for the clients' next Poll.
    void Step(double dt = 0.02);
    double now() const { return now_; }

    // While false, connecting fails as if nothing answered.
    void SetListening(bool listening) { listening_ = listening; }
    // Breaks one client's connection as if the network had failed: the server sees it lost, the
    // client sees it end.
    void Sever(server::PeerId peer);

    server::RoomServer& server() { return server_; }

    // Sees every message the server sends, as it is queued.
    using Tap = std::function<void(server::PeerId peer, int channel, std::span<const uint8_t> bytes)>;
    void SetTap(Tap tap) { tap_ = std::move(tap); }

  private:
    friend class LoopbackTransport;
    struct Link {
        server::PeerId id = 0;
        bool connecting = false;
        bool connected = false;
        bool leaving = false;      // the client left on purpose
        bool serverClose = false;  // the server asked to close it
        bool unreachable = false;  // made while its client was cut off: connecting fails
        std::deque<TransportEvent> toClient;
        std::deque<std::pair<int, std::vector<uint8_t>>> toServer;
    };

    std::shared_ptr<Link> Open();
    void Send(server::PeerId peer, int channel, std::span<const uint8_t> bytes) override;
    void Disconnect(server::PeerId peer) override;

    server::RoomServer server_;
    std::map<server::PeerId, std::shared_ptr<Link>> links_;
    server::PeerId nextId_ = 1;
    double now_ = 0.0;
    bool listening_ = true;
    Tap tap_;
};

class LoopbackTransport final : public ClientTransport {
  public:
    explicit LoopbackTransport(LoopbackNetwork& network) : network_(network) {}
    ~LoopbackTransport() override { Disconnect(); }

    void Connect(const std::string& host, uint16_t port) override;
    void Send(int channel, std::span<const uint8_t> bytes) override;
    void Disconnect() override;
    bool Poll(TransportEvent& event) override;

    // The server's name for this connection (0 before the first Connect).
    server::PeerId peer() const { return link_ ? link_->id : 0; }
    // Cuts this client off the network, as a dead line would: its connection is lost (Sever) and
    // connecting again fails until the line is restored.
    void SetCut(bool cut);

  private:
    LoopbackNetwork& network_;
    std::shared_ptr<LoopbackNetwork::Link> link_;
    bool cut_ = false;
};

}  // namespace tg::net

// The room service on ENet: one UDP host bound to an address, two channels (reliable calls, unreliable
// sequenced body states), driving a RoomServer. Used by tacogol-server and by the game's embedded
// server thread. Owns the ENet host; ENet types stay in the .cpp.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "RoomServer.h"
#include "ServerConfig.h"

namespace tg::server {

class EnetServerHost {
  public:
    // Binds config.bind:config.port (port 0: any free port). Null, with one log line, when the address
    // cannot be bound (already in use, not an address of this machine). With a `directory` (not owned,
    // outliving the host) the service is one node of a shared lobby.
    static std::unique_ptr<EnetServerHost> Create(const ServerConfig& config, RoomServer::LogFn log = {},
                                                  RoomDirectory* directory = nullptr);
    ~EnetServerHost();

    // One round: waits up to `timeoutMs` for traffic, handles everything that arrived, ticks the room
    // logic and sends what it queued.
    void Service(int timeoutMs);
    // Serves until `stop` becomes true, then closes every connection.
    void Run(const std::atomic<bool>& stop);

    uint16_t port() const;
    RoomServer& server();

  private:
    struct Impl;
    explicit EnetServerHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tg::server

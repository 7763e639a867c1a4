// The room service run inside the game, on a thread of its own, bound to a loopback address only, for
// online play on one machine with nothing started by hand (a second window finds it on the same port).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace tg::server {
class EnetServerHost;
}

namespace tg::net {

class EmbeddedServer {
  public:
    // Binds `loopbackHost`:`port` and starts serving; null when the host is not a loopback address or
    // the port cannot be bound (another process serves it). The service expects `gameVersion`.
    static std::unique_ptr<EmbeddedServer> Start(const std::string& loopbackHost, uint16_t port,
                                                 const std::string& gameVersion);
    // Stops the thread and closes every connection.
    ~EmbeddedServer();

    uint16_t port() const { return port_; }

  private:
    EmbeddedServer() = default;
    std::unique_ptr<server::EnetServerHost> host_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    uint16_t port_ = 0;
};

}  // namespace tg::net

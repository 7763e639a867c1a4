// The room service run inside the game, on a thread of its own, bound to a loopback address only, for
// online play on one machine with nothing started by hand (a second window finds it on the same port).
// The program hands it to its network client, which starts it when nothing answers on loopback; it is
// the one piece that links both the client and the service, so the engine never includes the server.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "EmbeddedService.h"

namespace tg::server {
class EnetServerHost;
}

namespace tg {

class EmbeddedServer final : public net::EmbeddedService {
  public:
    // Binds `loopbackHost`:`port` and starts serving; null when the host is not a loopback address or
    // the port cannot be bound (another process serves it). The service expects `gameVersion`.
    // Given to NetClient::SetEmbeddedServer.
    static std::unique_ptr<EmbeddedServer> Start(const std::string& loopbackHost, uint16_t port,
                                                 const std::string& gameVersion);
    // Stops the thread and closes every connection.
    ~EmbeddedServer() override;

    uint16_t port() const { return port_; }

  private:
    EmbeddedServer() = default;
    std::unique_ptr<server::EnetServerHost> host_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    uint16_t port_ = 0;
};

}  // namespace tg

// The room service run inside this process, as the client sees it. The engine holds no service of its
// own: a program that has one hands the client a way to start it (NetClient::SetEmbeddedServer).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tg::net {

// Serves until it is destroyed.
class EmbeddedService {
  public:
    virtual ~EmbeddedService() = default;
};

// Binds `loopbackHost`:`port` and starts serving, expecting `gameVersion`; null when the host is not a
// loopback address or the port cannot be bound (another process serves it).
using StartEmbeddedService = std::function<std::unique_ptr<EmbeddedService>(
    const std::string& loopbackHost, uint16_t port, const std::string& gameVersion)>;

}  // namespace tg::net

/*
 * Runs the room service on a background thread of the game's process: Start creates the host and
 * launches the thread, which stays in the host's Run until the destructor raises stop_ and joins.
 */
#include "EmbeddedServer.h"

#include <cstdio>

#include "EnetServerHost.h"
#include "LoopbackAddress.h"

namespace tg {

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const std::string& loopbackHost, uint16_t port,
                                                      const std::string& gameVersion) {
    if (!net::IsLoopbackHost(loopbackHost)) return nullptr;  // never listen beyond this machine
    server::ServerConfig config;
    config.bind = loopbackHost;
    config.port = port;
    config.gameVersion = gameVersion;
    // Its log lines share standard error with the game's, marked as the embedded service's.
    auto host = server::EnetServerHost::Create(config, [](std::string_view line) {
        std::fprintf(stderr, "[tacogol] embedded server: %.*s\n", int(line.size()), line.data());
    });
    if (!host) return nullptr;
    std::unique_ptr<EmbeddedServer> self(new EmbeddedServer());
    self->port_ = host->port();
    self->host_ = std::move(host);
    // The raw pointer stays valid when the unique_ptr is moved, as the object itself does not
    // move, and the destructor joins before host_ and stop_ go.
    self->thread_ = std::thread([s = self.get()] { s->host_->Run(s->stop_); });
    return self;
}

EmbeddedServer::~EmbeddedServer() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
}

}  // namespace tg

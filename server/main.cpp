// tacogol-server: the room service of the online mode, as a program of its own.
//   tacogol-server [--bind ADDRESS] [--port N] [--max-rooms N] [--max-peers N]
// Logs one line per connection, room and refusal on standard error; ends on SIGINT or SIGTERM.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "EnetServerHost.h"

namespace {

std::atomic<bool> gStop{false};

void OnSignal(int) {
    gStop.store(true);
}

}  // namespace

int main(int argc, char** argv) {
    tg::server::ServerConfig config;
    config.bind = "0.0.0.0";
    CLI::App app{"TacoGol room service"};
    app.add_option("--bind", config.bind, "address to listen on")->capture_default_str();
    app.add_option("--port", config.port, "UDP port (0: any free port)")->capture_default_str();
    app.add_option("--max-rooms", config.maxRooms, "rooms held at once")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--max-peers", config.maxPeers, "connections held at once")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto host = tg::server::EnetServerHost::Create(config);
    if (!host) return 1;
    std::fprintf(stderr, "[tacogol-server] listening on %s:%u\n", config.bind.c_str(),
                 unsigned(host->port()));
    host->Run(gStop);
    const auto& s = host->server().stats();
    std::fprintf(
        stderr,
        "[tacogol-server] stopped: %llu connections, dropped: %llu bad, %llu oversized, %llu flooded, "
        "%llu other-room, %llu unknown-target, %llu wrong-type, %llu host-only\n",
        (unsigned long long)s.connections, (unsigned long long)s.badMessages, (unsigned long long)s.oversized,
        (unsigned long long)s.flooded, (unsigned long long)s.otherRoom, (unsigned long long)s.unknownTarget,
        (unsigned long long)s.wrongTypes, (unsigned long long)s.hostOnly);
    return 0;
}

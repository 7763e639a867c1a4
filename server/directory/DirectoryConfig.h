// Settings of one node's place in the shared room directory: where Redis is, the address clients of
// other nodes are sent to, and the heartbeat's timing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tg::directory {

struct DirectoryConfig {
    std::string host = "127.0.0.1";
    uint16_t port = 6379;
    // HOST:PORT at which clients reach this node's room service.
    std::string advertise;
    // Secret: read from a file or the environment, never from a flag; never logged.
    std::string password;
    // Every key and the notice channel start with it, so several lobbies can share one Redis.
    std::string prefix = "tacogol:";
    // A node renews its heartbeat every heartbeatEvery seconds; heartbeatExpiry seconds after its last
    // one, it is gone and its rooms and names are freed.
    double heartbeatEvery = 2.0;
    double heartbeatExpiry = 6.0;
    // How often a node looks for gone nodes, and how often it tries again to reach a lost Redis.
    double sweepEvery = 0.5;
    double retryEvery = 1.0;
    // Bound of connecting and of each command, in seconds.
    double timeout = 0.25;
};

// "redis://HOST:PORT" (or "redis://HOST", port 6379) into `config`; false on anything else.
bool ParseDirectoryUrl(std::string_view url, DirectoryConfig& config);
// The environment variable that may hold the Redis password.
inline constexpr const char* kPasswordVariable = "TACOGOL_REDIS_PASSWORD";

// Fills config.password from `passwordFile` when it is not empty, otherwise from the environment
// variable kPasswordVariable when it is set; none of them: no password. False, with a reason that never
// shows the password, when the file cannot be read.
bool LoadDirectoryPassword(const std::string& passwordFile, DirectoryConfig& config, std::string& error);

// HOST:PORT with a host of letters, digits, '.', '-', ':' or brackets and a port of 1 to 65535.
bool ValidAdvertise(std::string_view address);

}  // namespace tg::directory

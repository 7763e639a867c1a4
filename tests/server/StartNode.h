// One node of the room service for tests: tacogol-server on 127.0.0.1 and a free port, joined to a
// shared directory and advertising its own address.
#pragma once

#include <string>
#include <vector>

#include "../net/LocalProcess.h"

namespace tg::server::test {

using net::test::PollUntil;

inline std::unique_ptr<net::test::ServerProcess> StartNode(uint16_t redisPort, const std::string& keyFile) {
    return std::make_unique<net::test::ServerProcess>([&](uint16_t port) {
        return std::vector<std::string>{
            "--directory",        "redis://127.0.0.1:" + std::to_string(redisPort),
            "--advertise",        "127.0.0.1:" + std::to_string(port),
            "--session-key-file", keyFile};
    });
}

}  // namespace tg::server::test

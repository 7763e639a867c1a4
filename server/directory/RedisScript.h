// A Lua script run atomically by Redis. It is sent by its SHA-1 digest and only sent whole when the
// server does not know it yet (first use, or after a Redis restart).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace tg::directory {

struct RedisScript {
    explicit RedisScript(std::string source);
    std::string source;
    std::string sha1;  // lower-case hex, as Redis names scripts

    // The EVALSHA command that runs it.
    std::vector<std::string> Command(std::span<const std::string> keys,
                                     std::span<const std::string> args) const;
};

}  // namespace tg::directory

// The room server's address as the --server option writes it: HOST:PORT, where HOST is a name or an
// IPv4 address, or [IPv6]:PORT. Anything else is refused whole (no default filled in for a part).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tg {

struct ServerAddress {
    std::string host;  // without the brackets of an IPv6 address
    int port = 0;      // 1 to 65535

    static std::optional<ServerAddress> Parse(std::string_view text);
};

}  // namespace tg

// The room server's address as the --server option writes it: HOST:PORT, where HOST is a name or an
// IPv4 address (Settings::IsServerHost, the check "server.host" gets too). Anything else is refused
// whole (no default filled in for a part). The network library speaks IPv4 only, so an IPv6 address,
// bracketed ([::1]:PORT) or not, is refused with a line that says so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tg {

struct ServerAddress {
    std::string host;
    int port = 0;  // 1 to 65535

    // The address, or nothing with `why` (when given) set to the line that explains the refusal.
    static std::optional<ServerAddress> Parse(std::string_view text, std::string* why = nullptr);
};

}  // namespace tg

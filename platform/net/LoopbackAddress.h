// Whether a configured server address is this machine (where the game may host the service itself).
#pragma once

#include <string_view>

namespace tg::net {

// "localhost", "::1" and 127.0.0.0/8 in dotted form.
inline bool IsLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

}  // namespace tg::net

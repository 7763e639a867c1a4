/*
 * Splits an address into host and port and accepts it only if both parts pass their checks. A
 * leading bracket selects the IPv6 form; the checks on length and port are shared by both forms.
 */
#include "ServerAddress.h"

#include <algorithm>
#include <charconv>

namespace tg {

namespace {
constexpr size_t kMaxHost = 253;  // the longest DNS name

bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}
bool Ipv6Char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}
}  // namespace

std::optional<ServerAddress> ServerAddress::Parse(std::string_view text) {
    std::string_view host, port;
    if (text.starts_with('[')) {
        const size_t close = text.find(']');
        // The size test comes before the read of the character after the bracket. "[::1]:80" gives
        // host "::1" and port "80".
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return std::nullopt;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
        if (host.find(':') == std::string_view::npos || !std::all_of(host.begin(), host.end(), Ipv6Char))
            return std::nullopt;
    } else {
        // A bare IPv6 address such as "::1:80" is cut at its last colon, and the colons left in
        // the host then fail NameChar.
        const size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) return std::nullopt;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (!std::all_of(host.begin(), host.end(), NameChar)) return std::nullopt;
    }
    // An empty host gets through all_of, so it is caught here. Five digits at most means 99999,
    // which fits an int, so from_chars cannot overflow.
    if (host.empty() || host.size() > kMaxHost || port.empty() || port.size() > 5) return std::nullopt;
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int number = 0;
    std::from_chars(port.data(), port.data() + port.size(), number);
    if (number < 1 || number > 65535) return std::nullopt;
    return ServerAddress{std::string(host), number};
}

}  // namespace tg

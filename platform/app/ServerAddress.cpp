/*
 * Splits the text at its last colon, checks the host and then the port, and gives either both
 * parts or a reason for the refusal.
 */
#include "ServerAddress.h"

#include <algorithm>
#include <charconv>

#include "prefs/Settings.h"

namespace tg {

namespace {

std::nullopt_t Refuse(std::string* why, std::string_view line) {
    if (why) *why = line;
    return std::nullopt;
}

}  // namespace

std::optional<ServerAddress> ServerAddress::Parse(std::string_view text, std::string* why) {
    constexpr std::string_view kExpected =
        "expected HOST:PORT, with a host name or an IPv4 address and a port from 1 to 65535";
    const size_t colon = text.rfind(':');
    // Splitting at the last colon leaves any earlier one in the host, which marks IPv6: "::1"
    // gives the host ":". Without a colon the host is empty.
    const std::string_view host = text.substr(0, colon == std::string_view::npos ? 0 : colon);
    if (text.starts_with('[') || host.find(':') != std::string_view::npos)
        return Refuse(why, "IPv6 addresses are not supported (the network library speaks IPv4 only); " +
                               std::string(kExpected));
    if (colon == std::string_view::npos || !Settings::IsServerHost(host)) return Refuse(why, kExpected);
    const std::string_view port = text.substr(colon + 1);
    // Five digits at most keep the value within 99999, so from_chars cannot overflow. Signs and
    // spaces are refused as well.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Refuse(why, kExpected);
    int number = 0;
    std::from_chars(port.data(), port.data() + port.size(), number);
    if (number < 1 || number > 65535) return Refuse(why, kExpected);
    return ServerAddress{std::string(host), number};
}

}  // namespace tg

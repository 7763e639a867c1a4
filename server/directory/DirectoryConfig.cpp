/*
 * Turns the textual settings of a node into checked values, reporting bad input through a false
 * return. The Redis URL and the advertised address share one host and port splitter, so both
 * follow the same character, bracket and port rules, though only the URL may leave the port out.
 * The password takes a separate path, from a file or the environment.
 */
#include "DirectoryConfig.h"

#include <charconv>
#include <cstdlib>

#include "SecretFile.h"

namespace tg::directory {

namespace {

// Checks length and characters only. Colons and brackets are allowed because ParseDirectoryUrl
// passes a bracketed IPv6 host here with its brackets on.
bool ValidHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == ':' || c == '[' || c == ']' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool ParsePort(std::string_view text, uint16_t& port) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "6379x". The range is checked before narrowing,
    // since 70000 would otherwise wrap to 4464.
    if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// HOST:PORT split at the last colon; a bracketed IPv6 host loses its brackets.
bool SplitHostPort(std::string_view address, std::string& host, uint16_t& port) {
    // The last colon separates the port even in IPv6: "[::1]:6379" gives "[::1]" and "6379".
    const size_t colon = address.rfind(':');
    if (colon == std::string_view::npos) return false;
    std::string_view h = address.substr(0, colon);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') {
        h = h.substr(1, h.size() - 2);
    } else if (h.find(':') != std::string_view::npos) {
        return false;  // an IPv6 host goes in brackets
    }
    if (!ValidHost(h) || !ParsePort(address.substr(colon + 1), port)) return false;
    host = h;
    return true;
}

}  // namespace

bool ParseDirectoryUrl(std::string_view url, DirectoryConfig& config) {
    constexpr std::string_view kScheme = "redis://";
    if (!url.starts_with(kScheme)) return false;
    std::string_view rest = url.substr(kScheme.size());
    if (rest.ends_with('/')) rest.remove_suffix(1);
    if (rest.find('@') != std::string_view::npos) return false;  // no password in an address
    std::string host;
    uint16_t port = 6379;
    // An empty rest has no colon, so the test stops before front() and ValidHost refuses it.
    if (rest.find(':') == std::string_view::npos || (rest.front() == '[' && rest.back() == ']')) {
        if (!ValidHost(rest)) return false;
        host = rest.front() == '[' ? rest.substr(1, rest.size() - 2) : rest;
    } else if (!SplitHostPort(rest, host, port)) {
        return false;
    }
    // Written only once everything has passed, so a refused URL leaves config unchanged.
    config.host = host;
    config.port = port;
    return true;
}

bool LoadDirectoryPassword(const std::string& passwordFile, DirectoryConfig& config, std::string& error) {
    // A named file is decisive: if reading it fails, the environment is not tried.
    if (!passwordFile.empty()) return ReadSecretFile(passwordFile, config.password, error);
    const char* value = std::getenv(kPasswordVariable);
    config.password = value != nullptr ? value : "";
    return true;
}

bool ValidAdvertise(std::string_view address) {
    std::string host;
    uint16_t port = 0;
    return SplitHostPort(address, host, port);
}

}  // namespace tg::directory

// Settings that are not player preferences: the room server's address, the ad service's mode and ids, the
// web links the menus open. Every key has a compiled-in default; a JSON file may override any of them.
//
// The file is a JSON object, either nested ({"server": {"port": 47820}}) or with dotted keys
// ({"server.port": 47820}). Each problem in it (bad JSON, a root that is not an object, a value of the
// wrong type or out of range, a link that is not http(s), a server host that is not one, an unknown key) is
// one log line naming the key, never the value; the default stays for that key. A missing file is silent.
//
// A loaded Settings is read-only, so it may be read from any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "LogFn.h"

namespace tg {

class Settings {
  public:
    // The compiled-in defaults.
    Settings();
    // Defaults overridden by `file` (the --settings option).
    static Settings FromFile(const std::filesystem::path& file, LogFn log = {});
    // Defaults overridden by the file at DefaultPath(), when there is one.
    static Settings FromDefaultFile(LogFn log = {});
    // $XDG_CONFIG_HOME/tacogol/settings.json, else ~/.config/tacogol/settings.json; empty without a home.
    static std::filesystem::path DefaultPath();
    static const Settings& Defaults();

    // True for an absolute http:// or https:// address with a host and nothing that a shell or the OS
    // link opener could read as more than one argument. Links are checked again with this before opening.
    static bool IsWebLink(std::string_view url);

    // True for a room server's host as "server.host" and the --server option take it: a name or an IPv4
    // address (letters, digits, '-', '.', '_'; at most 253 characters). The network library speaks
    // IPv4 only, so an IPv6 address is not a host here.
    static bool IsServerHost(std::string_view host);

    // Typed reads by dotted key ("server.port"). Links are strings. Asking for an unknown key, or with the
    // wrong type, is a bug in the caller: it logs one line (once per key) and returns "", 0, false or 0.0.
    std::string GetString(std::string_view key) const;
    int GetInt(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    double GetDouble(std::string_view key) const;

    // Replaces "server.host" and "server.port" (the --server option). Before the settings are shared;
    // false, nothing changed, when the port is outside 1 to 65535 or the host fails IsServerHost.
    bool SetServer(std::string host, int port);

  private:
    using Value = std::variant<bool, int, double, std::string>;

    void LoadFile(const std::filesystem::path& file);
    template <class T>
    const T* Lookup(std::string_view key, std::string_view wanted) const;

    std::vector<Value> values_;  // one per row of the defaults table in Settings.cpp, same order
    LogFn log_;
};

}  // namespace tg

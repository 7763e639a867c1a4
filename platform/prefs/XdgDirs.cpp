/*
 * Finds the user's and the system's base folders from environment variables, with fixed paths to
 * fall back on. The three per-user lookups share BaseDir, which takes an absolute variable as it
 * is and asks HomeDir only when there is none. An empty path means no home was found, so callers
 * have to test for it.
 */
#include "XdgDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace tg {
namespace {

// The base-dir convention ignores relative values, so only absolute paths count.
bool IsAbsolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return home;
    // sysconf gives -1 when there is no fixed limit, and the buffer then gets 16384 bytes.
    // found->pw_dir points into it and is copied into the path on return.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        IsAbsolute(found->pw_dir)) {
        return found->pw_dir;
    }
    return {};
}

std::filesystem::path BaseDir(const char* variable, const char* homeRelative) {
    if (const char* value = std::getenv(variable); IsAbsolute(value)) return value;
    std::filesystem::path home = HomeDir();
    if (home.empty()) return {};
    return home / homeRelative;
}

}  // namespace

std::filesystem::path XdgDataHome() {
    return BaseDir("XDG_DATA_HOME", ".local/share");
}
std::filesystem::path XdgConfigHome() {
    return BaseDir("XDG_CONFIG_HOME", ".config");
}
std::filesystem::path XdgStateHome() {
    return BaseDir("XDG_STATE_HOME", ".local/state");
}

std::vector<std::filesystem::path> XdgDataDirs() {
    std::vector<std::filesystem::path> dirs;
    if (const char* value = std::getenv("XDG_DATA_DIRS"); value != nullptr) {
        const std::string list = value;
        size_t start = 0;
        // Entries end at a colon or at the end of the list: "/a::b" splits into "/a", "" and "b",
        // and only "/a" is kept.
        while (start <= list.size()) {
            const size_t end = std::min(list.find(':', start), list.size());
            const std::string entry = list.substr(start, end - start);
            if (IsAbsolute(entry.c_str())) dirs.emplace_back(entry);
            start = end + 1;
        }
    }
    if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
    return dirs;
}

}  // namespace tg

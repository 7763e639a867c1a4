/*
 * Lists possible data folders, those beside the program before the XDG ones, and picks the first
 * that contains a lang folder, or returns an empty path.
 */
#include "DataFolder.h"

#include <system_error>

#include "prefs/XdgDirs.h"

namespace tg {

namespace fs = std::filesystem;

std::vector<fs::path> DataFolder::CandidatesFor(const fs::path& executable) {
    std::vector<fs::path> out;
    if (!executable.empty()) {
        const fs::path dir = executable.parent_path();
        // For /opt/game/bin/tacogol this gives /opt/game/share/tacogol.
        out.push_back((dir.parent_path() / "share" / "tacogol").lexically_normal());
        out.push_back(dir / "share" / "tacogol");
    }
    if (const fs::path home = XdgDataHome(); !home.empty()) out.push_back(home / "tacogol");
    for (const fs::path& d : XdgDataDirs()) out.push_back(d / "tacogol");
    return out;
}

std::vector<fs::path> DataFolder::Candidates() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // With no program path, CandidatesFor lists the XDG folders alone.
    if (ec) exe.clear();
    return CandidatesFor(exe);
}

fs::path DataFolder::FindIn(const std::vector<fs::path>& candidates) {
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_directory(c / "lang", ec)) return c;
    }
    return {};
}

fs::path DataFolder::Find() {
    return FindIn(Candidates());
}

}  // namespace tg

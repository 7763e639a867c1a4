// The game's data folder: the files the scenes load (interface texts and the like), kept under
// assets/ in the source tree and installed as share/tacogol/.
//
// It is looked for where the program is, so a copy moved to another folder keeps working, then on the
// desktop's data search path:
//   <program's folder>/../share/tacogol   an installed copy (<prefix>/bin/tacogol) and programs one
//                                         folder down in a build tree (tests, tools)
//   <program's folder>/share/tacogol      the build tree, where the build copies the data
//   $XDG_DATA_HOME/tacogol                a copy installed for one user
//   <each $XDG_DATA_DIRS entry>/tacogol   system copies (/usr/local/share, /usr/share by default)
// A folder counts when it holds the interface texts (lang/).
#pragma once

#include <filesystem>
#include <vector>

namespace tg {

class DataFolder {
  public:
    // The folders looked in, in order, for the running program.
    static std::vector<std::filesystem::path> Candidates();
    // The same for a program at `executable`.
    static std::vector<std::filesystem::path> CandidatesFor(const std::filesystem::path& executable);
    // The first candidate that holds the data; empty when none does.
    static std::filesystem::path Find();
    static std::filesystem::path FindIn(const std::vector<std::filesystem::path>& candidates);
};

}  // namespace tg

// A save survives a power cut only if the folder is synced after the journal is deleted: otherwise the
// journal can come back after the cut and undo the save. A kill cannot show that, so this test watches
// the system calls of a real save under strace: the unlink of the journal, then a sync of the folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "PreferencesStore.h"
#include "TempDir.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr const char* kHelperVar = "TG_PREFS_SYNC_HELPER_DIR";

// Run under strace by the test below (this same test binary, filtered to this test): one save in the
// folder it is given. Without the variable it does nothing.
TEST(PreferencesSyncHelper, SavesOnce) {
    const char* folder = std::getenv(kHelperVar);
    if (folder == nullptr) GTEST_SKIP() << "only run under strace by PreferencesSync";
    PreferencesStore store(fs::path(folder) / "prefs.db", [](std::string_view) {});
    ASSERT_TRUE(store.SetString("Idioma", "Frances"));
}

TEST(PreferencesSync, FolderIsSyncedAfterTheJournalIsDeleted) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    TempDir dir;
    const fs::path trace = dir.path() / "trace.txt";
    const fs::path self = fs::read_symlink("/proc/self/exe");
    // LeakSanitizer cannot work under ptrace; the helper does without it.
    const std::string command = std::string(kHelperVar) + "='" + dir.path().string() +
                                "' ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o '" + trace.string() +
                                "' -e trace=openat,unlink,unlinkat,fsync,fdatasync '" + self.string() +
                                "' --gtest_filter=PreferencesSyncHelper.SavesOnce >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    // Follow the calls after the last deletion of the journal: the folder opened, then that descriptor
    // synced.
    std::ifstream in(trace);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    const std::string journal = (dir.path() / "prefs.db-journal").string();
    size_t unlinked = calls.size();
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].find("unlink") != std::string::npos && calls[i].find(journal) != std::string::npos)
            unlinked = i;
    ASSERT_LT(unlinked, calls.size()) << "no journal was deleted:\n" << TempDir::ReadBytes(trace);
    const std::string openFolder = "\"" + dir.path().string() + "\", O_RDONLY";
    std::string folderFd;
    bool synced = false;
    for (size_t i = unlinked + 1; i < calls.size() && !synced; ++i) {
        const std::string& call = calls[i];
        const size_t result = call.rfind(") = ");
        if (folderFd.empty() && call.find("openat(") != std::string::npos &&
            call.find(openFolder) != std::string::npos && result != std::string::npos)
            folderFd = call.substr(result + 4);
        if (!folderFd.empty() && (call.find("fsync(" + folderFd + ")") != std::string::npos ||
                                  call.find("fdatasync(" + folderFd + ")") != std::string::npos))
            synced = true;
    }
    EXPECT_TRUE(synced) << "after the journal went, the folder was not synced:\n"
                        << TempDir::ReadBytes(trace);
}

}  // namespace
}  // namespace tg

// A second copy of the game started while the first runs: both open the same store and save into it
// at the same time. Neither may damage it: the file stays a sound database, nothing is moved aside,
// every save lands whole (its keys all from the same save), and both runs go on saving.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "LogCapture.h"
#include "PreferencesStore.h"
#include "TempDir.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

constexpr int kSaves = 150;
constexpr int kKeys = 12;  // keys of one saved match

std::string Key(int k) {
    return "PartidoGuardado" + std::to_string(k);
}

// One run of the game: opens the store (as a start does) and saves its match kSaves times, each save
// a whole record tagged with the run and the save's number; now and then it also stores one value.
// Exit status: 0 every save reached the file; 1 some did not; 2 the store was not persistent.
[[noreturn]] void RunGame(const fs::path& file, int run) {
    LogCapture log;
    PreferencesStore store(file, log.Fn());
    if (!store.IsPersistent()) ::_exit(2);
    bool all = true;
    for (int i = 0; i < kSaves; ++i) {
        const std::string tag = "run" + std::to_string(run) + "-save" + std::to_string(i);
        all &= store.WriteRecord([&](RecordWriter& w) {
            for (int k = 0; k < kKeys; ++k) w.SetString(Key(k), tag);
            w.SetInt("Guardados" + std::to_string(run), i + 1);
        });
        if (i % 10 == 0) all &= store.SetString("Idioma", run == 0 ? "Espanol" : "Ingles");
    }
    ::_exit(all && log.lines.empty() ? 0 : 1);
}

TEST(PreferencesTwoRunsTest, TwoRunsSavingAtOnceKeepTheStoreWhole) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    pid_t runs[2];
    for (int r = 0; r < 2; ++r) {
        runs[r] = ::fork();
        ASSERT_GE(runs[r], 0);
        if (runs[r] == 0) RunGame(file, r);
    }
    for (pid_t pid : runs) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a run could not open the store or lost a save";
    }

    EXPECT_TRUE(dir.FilesStartingWith("prefs.db.corrupt").empty()) << "the store was moved aside";
    LogCapture log;
    PreferencesStore store(file, log.Fn());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_EQ(store.GetInt("Guardados0"), kSaves);
    EXPECT_EQ(store.GetInt("Guardados1"), kSaves);
    const std::string last = store.GetString(Key(0));
    EXPECT_TRUE(last == "run0-save" + std::to_string(kSaves - 1) ||
                last == "run1-save" + std::to_string(kSaves - 1))
        << last;
    for (int k = 1; k < kKeys; ++k)
        EXPECT_EQ(store.GetString(Key(k)), last) << "the saved match is a mixture";
}

}  // namespace
}  // namespace tg

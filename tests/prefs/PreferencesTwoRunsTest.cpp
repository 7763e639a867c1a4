// A second copy of the game started while the first runs: both open the same store and save into it
// at the same time. Neither may damage it: the file stays a sound database, nothing is moved aside,
// every save lands whole (its keys all from the same save), and both runs go on saving. (A save that
// finds the file held by the other run for too long may be refused; that is the store's choice, not
// damage, so only whole saves are counted.)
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

constexpr int kSaves = 60;
constexpr int kKeys = 12;  // keys of one saved match

std::string Key(int k) {
    return "PartidoGuardado" + std::to_string(k);
}

// One run of the game: opens the store (as a start does) and saves its match kSaves times, each save
// a whole record tagged with the run and the save's number and counting that run's saves; now and then
// it also stores one value. Exit status: 0 done; 2 the store was not persistent; 3 no save got through.
[[noreturn]] void RunGame(const fs::path& file, int run) {
    PreferencesStore store(file, [](std::string_view) {});
    if (!store.IsPersistent()) ::_exit(2);
    int saved = 0;
    for (int i = 0; i < kSaves; ++i) {
        const std::string tag = "run" + std::to_string(run) + "-save" + std::to_string(i);
        if (store.WriteRecord([&](RecordWriter& w) {
                for (int k = 0; k < kKeys; ++k) w.SetString(Key(k), tag);
                w.SetInt("Guardados" + std::to_string(run), saved + 1);
            }))
            ++saved;
        if (i % 10 == 0) store.SetString("Idioma", run == 0 ? "Espanol" : "Ingles");
    }
    ::_exit(saved > 0 ? 0 : 3);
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
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: a run could not open the store; 3: it saved nothing";
    }

    EXPECT_TRUE(dir.FilesStartingWith("prefs.db.corrupt").empty()) << "the store was moved aside";
    LogCapture log;
    PreferencesStore store(file, log.Fn());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(log.lines.empty()) << log.All();
    for (const char* count : {"Guardados0", "Guardados1"}) {
        EXPECT_GE(store.GetInt(count), 1) << count;
        EXPECT_LE(store.GetInt(count), kSaves) << count;
    }
    const std::string last = store.GetString(Key(0));
    EXPECT_EQ(last.rfind("run", 0), 0u) << last;
    for (int k = 1; k < kKeys; ++k)
        EXPECT_EQ(store.GetString(Key(k)), last) << "the saved match is a mixture";
}

}  // namespace
}  // namespace tg

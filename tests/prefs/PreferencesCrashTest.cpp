// A process killed in the middle of a whole-record save leaves the old record, not a mixture.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LogCapture.h"
#include "PreferencesStore.h"
#include "TempDir.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// Big enough that the half-written record cannot stay in SQLite's page cache (2 MiB by default): the
// killed process has really changed pages of the database file, so the reopen must undo them.
constexpr int kKeys = 1000;
constexpr size_t kValueBytes = 8192;

std::string Name(int i) {
    return "slot." + std::to_string(i) + ".name";
}
std::string Score(int i) {
    return "slot." + std::to_string(i) + ".score";
}
std::string Extra(int i) {
    return "slot." + std::to_string(i) + ".extra";
}
std::string OldValue(int i) {
    return "old-" + std::to_string(i) + std::string(kValueBytes, 'o');
}
std::string NewValue(int i) {
    return "new-" + std::to_string(i) + std::string(kValueBytes, 'n');
}

TEST(PreferencesCrashTest, KilledMidRecordLeavesExactlyTheOldRecord) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    {
        PreferencesStore store(file, [](std::string_view) {});
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(store.WriteRecord([](RecordWriter& w) {
            for (int i = 0; i < kKeys; ++i) {
                w.SetString(Name(i), OldValue(i));
                w.SetInt(Score(i), i);
            }
        }));
    }
    const std::string before = TempDir::ReadBytes(file);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The saver: rewrites the record and, halfway through, tells the parent and waits to be killed.
        ::close(pipeFds[0]);
        PreferencesStore store(file, [](std::string_view) {});
        store.WriteRecord([&](RecordWriter& w) {
            for (int i = 0; i < kKeys; ++i) {
                w.SetString(Name(i), NewValue(i));
                w.SetInt(Score(i), -i - 1);
                w.SetString(Extra(i), NewValue(i));
                if (i == kKeys / 2) {
                    char halfway = 'h';
                    if (::write(pipeFds[1], &halfway, 1) != 1) ::_exit(2);
                    for (;;) ::pause();
                }
            }
        });
        ::_exit(3);  // never reached: the record is only half written when the parent kills us
    }
    ::close(pipeFds[1]);
    char got = 0;
    ssize_t n = ::read(pipeFds[0], &got, 1);
    ::close(pipeFds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(n, 1) << "the saver died before reaching the middle of its record";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The killed saver left its undo journal and had already changed the database file.
    ASSERT_TRUE(fs::exists(dir.path() / "prefs.db-journal"));
    ASSERT_NE(TempDir::ReadBytes(file), before) << "the half record never reached the file; test too weak";

    LogCapture log;
    PreferencesStore store(file, log.Fn());
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_TRUE(store.IsPersistent());
    int wrong = 0;
    for (int i = 0; i < kKeys; ++i) {
        wrong += store.GetString(Name(i)) != OldValue(i);
        wrong += store.GetInt(Score(i), -999999) != i;
        wrong += store.HasKey(Extra(i));
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.db-journal"));
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "prefs.db") << "unexpected file beside the store";
    }
}

}  // namespace
}  // namespace tg

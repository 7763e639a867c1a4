// Damaged, foreign and unusable preferences files: each gives one log line and a working store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "LogCapture.h"
#include "PreferencesStore.h"
#include "TempDir.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// Each test puts a file, or something else, at a path inside a temporary folder, opens a
// PreferencesStore there and judges it by the captured log lines, the values it returns and what
// is left on disk. The parameterized tests start from a good store and spoil its bytes or its
// location; the others plant rows, a foreign table or a lock through plain SQLite calls. The log
// is shared by every store given log.Fn(), so line counts add up over a test until it clears them.
// A store that must be finished with the file is closed first, by a scope or as a temporary.
class PreferencesDamageTest : public ::testing::Test {
  protected:
    fs::path File() const { return dir.path() / "prefs.db"; }

    // A real store with enough entries to span many pages; returns the file's bytes.
    std::string MakeGoodFile() {
        {
            // The inner scope destroys the store before the bytes are read below, so they are
            // those of a closed file.
            PreferencesStore store(File(), [](std::string_view) {});
            store.WriteRecord([](RecordWriter& w) {
                // 400 values of 200 bytes are 80,000 bytes, about twenty pages of 4096, so cuts
                // and overwrites past the first page still hit real content.
                for (int i = 0; i < 400; ++i)
                    w.SetString("entry." + std::to_string(i), std::string(200, 'v'));
                // The marker for old contents: a later GetInt("old", -1) gives 1 if they were
                // loaded and -1 if not.
                w.SetInt("old", 1);
            });
        }
        return TempDir::ReadBytes(File());
    }

    std::vector<fs::path> AsideFiles() const { return dir.FilesStartingWith("prefs.db.corrupt-"); }

    TempDir dir;
    // Fn() captures a pointer to this object, so it must outlive the stores that log to it; they
    // are locals of the test bodies and go before the fixture does.
    LogCapture log;
};

struct DamageCase {
    // Also becomes the suffix of the generated test name, so it must be unique and free of spaces
    // and punctuation.
    const char* name;
    // Turns a good file's bytes into the damaged bytes to put at the path.
    std::function<std::string(const std::string&)> damage;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamageCase; without it a failure would print the struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFileTest : public PreferencesDamageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreStarts) {
    const std::string bad = GetParam().damage(MakeGoodFile());
    TempDir::WriteBytes(File(), bad);
    {
        PreferencesStore store(File(), log.Fn());
        // An ASSERT rather than an EXPECT, because the following checks index lines[0].
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        EXPECT_TRUE(log.Mentions("damaged")) << log.lines[0];
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("old", -1), -1);
        EXPECT_FALSE(store.HasKey("entry.0"));
        EXPECT_TRUE(store.SetInt("new", 2));
    }
    // The damaged bytes are kept, untouched, beside the new file.
    std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempDir::ReadBytes(aside[0]), bad);

    // The line from the first opening would otherwise fail the check that the second one logs
    // nothing.
    log.lines.clear();
    PreferencesStore again(File(), log.Fn());
    EXPECT_EQ(again.GetInt("new"), 2);
    EXPECT_TRUE(log.lines.empty());
}

// The cuts are placed by SQLite's layout: 50 bytes end inside the 100-byte header, 1000 inside the
// first page, and 4096 keep a whole first page whose header describes a larger file. Taking 100
// bytes off the end leaves a length that is not a whole number of pages.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamageCase{"NotADatabase", [](const std::string&) { return std::string("player=Ana\nvolume=3\n"); }},
        DamageCase{"RandomBytes", [](const std::string& good) { return std::string(good.size(), '\x5a'); }},
        DamageCase{"TruncatedInsideHeader", [](const std::string& good) { return good.substr(0, 50); }},
        DamageCase{"TruncatedInsideFirstPage", [](const std::string& good) { return good.substr(0, 1000); }},
        DamageCase{"TruncatedToFirstPage", [](const std::string& good) { return good.substr(0, 4096); }},
        DamageCase{"TruncatedToHalf",
                   [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        DamageCase{"TruncatedMidPage",
                   [](const std::string& good) { return good.substr(0, good.size() - 100); }},
        DamageCase{"PageOverwritten",
                   [](const std::string& good) {
                       std::string bad = good;
                       // Overwrites bytes 4096 to 12287, the second and third pages. The first
                       // page stays valid, so the header alone does not give the damage away.
                       for (size_t i = 4096; i < 3 * 4096 && i < bad.size(); ++i) bad[i] = char(i * 7);
                       return bad;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite takes a zero-length file for a new, empty database, so there is nothing to report or set
// aside.
TEST_F(PreferencesDamageTest, EmptyFileIsAFreshStoreWithoutComplaint) {
    TempDir::WriteBytes(File(), "");
    PreferencesStore store(File(), log.Fn());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("a", 1));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(AsideFiles().empty());
}

// Direct SQL on the store's file, for planting rows the store itself never writes.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Creates the file when there is none, which the foreign-table test relies on. ASSERT_EQ
    // returns without a value, so this function must stay void.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(PreferencesDamageTest, MalformedRowsAreSkippedWithOneLine) {
    // The temporary store creates the table and is gone at the end of this statement, before
    // RunSql opens the file.
    PreferencesStore(File(), log.Fn()).SetInt("good", 5);
    RunSql(File(),
           "INSERT INTO prefs VALUES('int.text', 'int', 'SecretValue');"
           "INSERT INTO prefs VALUES('int.wide', 'int', 1099511627776);"
           "INSERT INTO prefs VALUES('float.null', 'float', NULL);"
           "INSERT INTO prefs VALUES('float.huge', 'float', 1e300);"
           "INSERT INTO prefs VALUES('str.number', 'string', 12);"
           "INSERT INTO prefs VALUES('odd.kind', 'colour', 'red');"
           "INSERT INTO prefs VALUES('float.int', 'float', 3);");
    PreferencesStore store(File(), log.Fn());
    ASSERT_EQ(log.lines.size(), 1u);
    // Seven rows are planted and six are bad: for example 1099511627776 is 2^40, too wide for a
    // 32-bit int, and 1e300 is beyond float's range of about 3.4e38. The seventh, float.int,
    // loads.
    EXPECT_TRUE(log.Mentions("skipped 6"));
    // The log line must not quote stored values, even from a row it rejects.
    EXPECT_FALSE(log.Mentions("SecretValue"));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("good"), 5);
    EXPECT_EQ(store.GetFloat("float.int"), 3.f);  // an integer in a float row is still that number
    for (const char* key : {"int.text", "int.wide", "float.null", "float.huge", "str.number", "odd.kind"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
    // A malformed row is replaced by the next write to its key.
    EXPECT_TRUE(store.SetInt("int.text", 8));
    // Read through a new store, so the 8 must come from the file and not from the first store's
    // memory.
    EXPECT_EQ(PreferencesStore(File(), [](std::string_view) {}).GetInt("int.text"), 8);
}

TEST_F(PreferencesDamageTest, DatabaseOfAnotherShapeIsMovedAside) {
    // This is a sound SQLite database with a table of the right name, so only its columns show
    // that it is not the store's.
    RunSql(File(), "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'00');");
    PreferencesStore store(File(), log.Fn());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("a", 1));
    EXPECT_EQ(AsideFiles().size(), 1u);
}

// ---- Locations that cannot be used -----------------------------------------------------------------

struct UnusableCase {
    const char* name;
    // Prepares the location (given a folder holding a good store with old=1) and returns the path to open.
    std::function<fs::path(const fs::path& folder)> prepare;
    // Permission cases are void for a user that may write anyway (root): this path must then be unwritable.
    const char* mustBeDenied;  // "" when the case does not depend on permissions
    // The access() mode tried on mustBeDenied: W_OK or R_OK, and 0 where that path is empty and no
    // check is made.
    int accessMode;
    // True where the file can still be read, so old=1 loads although nothing can be saved.
    bool keepsOldValues;
};

void PrintTo(const UnusableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnusableLocationTest : public PreferencesDamageTest,
                             public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableLocationTest, FallsBackToMemoryWithOneLine) {
    const UnusableCase& c = GetParam();
    const fs::path folder = dir.path() / "place";
    fs::create_directories(folder);
    PreferencesStore(folder / "prefs.db", [](std::string_view) {}).SetInt("old", 1);
    const fs::path file = c.prepare(folder);
    // access() returns 0 when the user does have the permission, and then the case would prove
    // nothing. It must run after prepare, which sets the modes.
    if (*c.mustBeDenied != '\0' && ::access((folder / c.mustBeDenied).c_str(), c.accessMode) == 0) {
        GTEST_SKIP() << "permissions do not bind this user (running as root?)";
    }
    const std::string before = fs::is_regular_file(file) ? TempDir::ReadBytes(file) : "";

    PreferencesStore store(file, log.Fn());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Mentions("memory")) << log.lines[0];
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("old", -1), c.keepsOldValues ? 1 : -1);
    EXPECT_TRUE(store.SetInt("new", 2));
    EXPECT_EQ(store.GetInt("new"), 2);
    // The SetInt above succeeded in memory only, and must not add a second line to the one from
    // opening.
    EXPECT_EQ(log.lines.size(), 1u);
    if (fs::is_regular_file(file)) {
        EXPECT_EQ(TempDir::ReadBytes(file), before);
    }
    EXPECT_FALSE(fs::exists(folder / "prefs.db-journal"));
}

INSTANTIATE_TEST_SUITE_P(Locations, UnusableLocationTest,
                         ::testing::Values(UnusableCase{"FolderWithoutWriteAccess",
                                                        [](const fs::path& folder) {
                                                            fs::create_directory(folder / "locked");
                                                            ::chmod((folder / "locked").c_str(), 0500);
                                                            // Mode 0500 lets the folder be entered and listed
                                                            // but not written, so the new database file cannot
                                                            // be created in it.
                                                            return folder / "locked" / "prefs.db";
                                                        },
                                                        "locked", W_OK, false},
                                           UnusableCase{"ReadOnlyFile",
                                                        [](const fs::path& folder) {
                                                            ::chmod((folder / "prefs.db").c_str(), 0400);
                                                            return folder / "prefs.db";
                                                        },
                                                        "prefs.db", W_OK, true},
                                           UnusableCase{"UnreadableFile",
                                                        [](const fs::path& folder) {
                                                            ::chmod((folder / "prefs.db").c_str(), 0000);
                                                            return folder / "prefs.db";
                                                        },
                                                        "prefs.db", R_OK, false},
                                           UnusableCase{"ExistingFileInReadOnlyFolder",
                                                        [](const fs::path& folder) {
                                                            ::chmod(folder.c_str(), 0500);
                                                            // The file itself stays writable here, but SQLite
                                                            // needs to create its journal beside it and the
                                                            // folder forbids that.
                                                            return folder / "prefs.db";
                                                        },
                                                        ".", W_OK, true},
                                           UnusableCase{"ParentIsAFile",
                                                        [](const fs::path& folder) {
                                                            TempDir::WriteBytes(folder / "blocker", "x");
                                                            // The path runs through a regular file, which fails
                                                            // for root as well, so no permission check is
                                                            // needed.
                                                            return folder / "blocker" / "prefs.db";
                                                        },
                                                        "", 0, false},
                                           UnusableCase{"PathIsAFolder",
                                                        [](const fs::path& folder) {
                                                            fs::create_directories(folder / "taken" /
                                                                                   "prefs.db");
                                                            return folder / "taken" / "prefs.db";
                                                        },
                                                        "", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another process holding the file: saves fail, are kept in memory, and only the first failure is logged;
// once the file is free again the next save takes the failed ones along.
TEST_F(PreferencesDamageTest, LockedFileKeepsSavesInMemoryAndRecovers) {
    PreferencesStore store(File(), log.Fn());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection blocks the store's writes just as another
    // process would.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store.SetInt("a", 1));
    // The second failure in a row; the log must still hold one line afterwards.
    EXPECT_FALSE(store.SetInt("b", 2));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetInt("b"), 2);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Mentions("could not save"));

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Only c is set here, yet a and b must reach the file too, since their failed saves are still
    // pending.
    EXPECT_TRUE(store.SetInt("c", 3));
    PreferencesStore reopened(File(), log.Fn());
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_EQ(reopened.GetInt("b"), 2);
    EXPECT_EQ(reopened.GetInt("c"), 3);
    // Still the one line from the first failure: neither the recovery nor the reopening, which
    // shares this log, may add another.
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace tg

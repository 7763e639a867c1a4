// Preferences files made to hurt the game: a schema that is not the game's (triggers, views, other
// tables, other constraints), a lock held by another process, rows beyond the store's limits, and a
// statement that never ends. None may freeze the game, lose a save for good or report one falsely.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "LogCapture.h"
#include "PreferencesStore.h"
#include "TempDir.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// Direct SQL on a file, as another program would do it.
class Sql {
  public:
    explicit Sql(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~Sql() { sqlite3_close(db_); }
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    // Runs `sql`; false (with the error in `error`) when SQLite refuses it.
    bool Run(const std::string& sql) {
        char* message = nullptr;
        const bool ok = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
        error = message ? message : "";
        sqlite3_free(message);
        return ok;
    }
    int UserVersion() {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr);
        const int v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -999;
        sqlite3_finalize(stmt);
        return v;
    }

    std::string error;

  private:
    sqlite3* db_ = nullptr;
};

class PreferencesHostileTest : public ::testing::Test {
  protected:
    fs::path File() const { return dir.path() / "prefs.db"; }

    // A good store file holding old = 1 and a few more rows, then changed by `sql` (may be empty).
    void MakeFile(const std::string& sql) {
        {
            PreferencesStore store(File(), [](std::string_view) {});
            store.WriteRecord([](RecordWriter& w) {
                w.SetInt("old", 1);
                for (int i = 0; i < 20; ++i) w.SetInt("row." + std::to_string(i), i);
            });
        }
        Sql other(File());
        ASSERT_TRUE(other.Run(sql)) << other.error;
    }

    std::vector<fs::path> AsideFiles() const { return dir.FilesStartingWith("prefs.db.corrupt-"); }

    TempDir dir;
    LogCapture log;
};

// ---- Schemas that are not the game's -----------------------------------------------------------------

struct HostileSchema {
    const char* name;
    const char* sql;     // run on a good file
    const char* reason;  // what the log line must say was wrong
};

void PrintTo(const HostileSchema& c, std::ostream* os) {
    *os << c.name;
}

// An endless query: a cross join of the table with itself, 20^7 rows.
#define TG_ENDLESS "SELECT count(*) FROM prefs a, prefs b, prefs c, prefs d, prefs e, prefs f, prefs g;"

const HostileSchema kHostileSchemas[] = {
    {"EndlessTriggerOnInsert", "CREATE TRIGGER spin AFTER INSERT ON prefs BEGIN " TG_ENDLESS " END;",
     "unexpected trigger \"spin\""},
    {"EndlessTriggerOnUpdate", "CREATE TRIGGER spin AFTER UPDATE ON prefs BEGIN " TG_ENDLESS " END;",
     "unexpected trigger \"spin\""},
    {"RefusingTrigger",
     "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;"
     "CREATE TRIGGER nope BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;",
     "unexpected trigger \"no\""},
    {"View", "CREATE VIEW everything AS SELECT * FROM prefs;", "unexpected view \"everything\""},
    {"OtherTable", "CREATE TABLE notes(text);", "unexpected table \"notes\""},
    {"OtherIndex", "CREATE INDEX byKind ON prefs(kind);", "unexpected index \"byKind\""},
    {"NoPrimaryKey",
     "ALTER TABLE prefs RENAME TO x; CREATE TABLE prefs(key TEXT, kind TEXT, value);"
     "INSERT INTO prefs SELECT * FROM x; DROP TABLE x;",
     "table prefs is not the game's"},
    {"ExtraNotNullColumn",
     "ALTER TABLE prefs RENAME TO x;"
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value, owner TEXT NOT NULL);"
     "INSERT INTO prefs SELECT *, 'me' FROM x; DROP TABLE x;",
     "table prefs is not the game's"},
    {"CheckConstraint",
     "ALTER TABLE prefs RENAME TO x;"
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value CHECK(value < 5));"
     "INSERT INTO prefs SELECT * FROM x WHERE value < 5; DROP TABLE x;",
     "table prefs is not the game's"},
    {"NegativeVersion", "PRAGMA user_version = -4;", "unknown table version -4"},
};

class HostileSchemaTest : public PreferencesHostileTest,
                          public ::testing::WithParamInterface<HostileSchema> {};

// The file is set aside untouched with one line saying what was wrong, and saves work at once.
TEST_P(HostileSchemaTest, IsSetAsideAndSavesWork) {
    MakeFile(GetParam().sql);
    const std::string bad = TempDir::ReadBytes(File());
    {
        PreferencesStore store(File(), log.Fn());
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        EXPECT_TRUE(log.Mentions("damaged")) << log.lines[0];
        EXPECT_TRUE(log.Mentions(GetParam().reason)) << log.lines[0];
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("old"));
        EXPECT_TRUE(store.SetInt("old", 2));
        EXPECT_TRUE(store.WriteRecord([](RecordWriter& w) { w.SetString("row.3", "three"); }));
    }
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempDir::ReadBytes(aside[0]), bad);

    log.lines.clear();
    PreferencesStore again(File(), log.Fn());
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_EQ(again.GetInt("old"), 2);
    EXPECT_EQ(again.GetString("row.3"), "three");
    EXPECT_EQ(Sql(File()).UserVersion(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSchemaTest, ::testing::ValuesIn(kHostileSchemas),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Table versions ------------------------------------------------------------------------------------

// A file from before the version was recorded has the same table: it is the game's, and gets the number.
TEST_F(PreferencesHostileTest, FileWithoutVersionIsAdopted) {
    MakeFile("PRAGMA user_version = 0;");
    PreferencesStore store(File(), log.Fn());
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_EQ(store.GetInt("old"), 1);
    EXPECT_EQ(Sql(File()).UserVersion(), 1);
    EXPECT_TRUE(AsideFiles().empty());
}

// A later game's file may hold another table: it is neither damage nor ours to change.
TEST_F(PreferencesHostileTest, LaterVersionIsLeftAlone) {
    MakeFile("PRAGMA user_version = 2;");
    const std::string before = TempDir::ReadBytes(File());
    PreferencesStore store(File(), log.Fn());
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_TRUE(log.Mentions("later version")) << log.lines[0];
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("new", 3));
    EXPECT_EQ(store.GetInt("new"), 3);
    EXPECT_EQ(TempDir::ReadBytes(File()), before);
    EXPECT_TRUE(AsideFiles().empty());
}

// ---- Rows beyond the store's limits ----------------------------------------------------------------------

// What the store refuses to write it also refuses to read: such a row is skipped like a malformed one, and
// the rest of the file still loads.
TEST_F(PreferencesHostileTest, RowsBeyondTheWriteLimitsAreSkipped) {
    MakeFile(
        "INSERT INTO prefs VALUES('huge.name', 'string', CAST(zeroblob(16777217) AS TEXT));"
        "INSERT INTO prefs VALUES('huge.blob', 'string', zeroblob(16777217));"
        "INSERT INTO prefs VALUES(printf('%.*c', 5000, 'k'), 'int', 1);"
        "INSERT INTO prefs VALUES('limit.name', 'string', CAST(zeroblob(16777216) AS TEXT));");
    PreferencesStore store(File(), log.Fn());
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_TRUE(log.Mentions("skipped 3")) << log.lines[0];
    EXPECT_FALSE(store.HasKey("huge.name"));
    EXPECT_FALSE(store.HasKey("huge.blob"));
    EXPECT_EQ(store.GetString("limit.name").size(), size_t(16u << 20)) << "the limit itself is allowed";
    EXPECT_EQ(store.GetInt("old"), 1);
    EXPECT_TRUE(store.SetString("huge.name", "Ana"));
    EXPECT_EQ(PreferencesStore(File(), [](std::string_view) {}).GetString("huge.name"), "Ana");
}

// ---- A statement that does not end
// -------------------------------------------------------------------------

// Another program adds an endless trigger after the store has opened the file: the save is abandoned at the
// bound, rolled back, the file set aside, and a new file gets every value of the run.
TEST_F(PreferencesHostileTest, EndlessStatementIsAbandonedAndTheFileReplaced) {
    MakeFile("");
    PreferencesStore store(File(), log.Fn());
    ASSERT_EQ(store.GetInt("old"), 1);
    {
        Sql other(File());
        ASSERT_TRUE(other.Run("CREATE TRIGGER spin AFTER UPDATE ON prefs BEGIN " TG_ENDLESS " END;"))
            << other.error;
    }
    const std::string bad = TempDir::ReadBytes(File());
    EXPECT_TRUE(store.WriteRecord([](RecordWriter& w) {
        w.SetInt("fresh", 5);
        w.SetInt("old", 7);  // an update: fires the trigger
    }));
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_TRUE(log.Mentions("abandoned")) << log.lines[0];
    EXPECT_TRUE(log.Mentions("moved to")) << log.lines[0];
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempDir::ReadBytes(aside[0]), bad) << "the abandoned save was rolled back";

    log.lines.clear();
    PreferencesStore again(File(), log.Fn());
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_EQ(again.GetInt("old"), 7);
    EXPECT_EQ(again.GetInt("fresh"), 5);
    EXPECT_EQ(again.GetInt("row.19"), 19);
}

// ---- Locks held by another process ----------------------------------------------------------------------

// Holds an exclusive lock on the file from another connection until Release() (or for `ms`, on a thread).
class Lock {
  public:
    explicit Lock(const fs::path& file) : sql_(file) {
        EXPECT_TRUE(sql_.Run("BEGIN EXCLUSIVE")) << sql_.error;
    }
    ~Lock() {
        if (thread_.joinable()) thread_.join();
        Release();
    }
    void ReleaseAfter(int ms) {
        thread_ = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            Release();
        });
    }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    void Release() {
        if (held_) sql_.Run("COMMIT");
        held_ = false;
    }

  private:
    Sql sql_;
    bool held_ = true;
    std::thread thread_;
};

// A lock let go within the start's wait costs nothing: the saved values are there.
TEST_F(PreferencesHostileTest, LockAtStartIsWaitedFor) {
    MakeFile("");
    Lock lock(File());
    lock.ReleaseAfter(600);
    PreferencesStore store(File(), log.Fn());
    lock.Join();
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("old"), 1);
}

// A lock held past the start's wait hides the saved values only until the file is free: nothing is thrown
// away, and the saves made meanwhile reach the file with the first save after.
TEST_F(PreferencesHostileTest, LongLockAtStartLosesNothing) {
    MakeFile("");
    Lock lock(File());
    PreferencesStore store(File(), log.Fn());
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_TRUE(log.Mentions("locked")) << log.lines[0];
    EXPECT_FALSE(store.WriteRecord([](RecordWriter& w) { w.SetInt("during", 1); })) << "still locked";
    EXPECT_EQ(store.GetInt("during"), 1);
    // The failed save says what held the file, not an empty reason.
    ASSERT_EQ(log.lines.size(), 2u) << log.All();
    EXPECT_NE(log.lines[1].find("could not save"), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[1].find("locked by another process: database is locked"), std::string::npos)
        << log.lines[1];
    lock.Release();
    EXPECT_TRUE(store.SetInt("after", 2));
    EXPECT_EQ(store.GetInt("old"), 1) << "the file's values are read once it is free";
    EXPECT_EQ(store.GetInt("during"), 1);
    EXPECT_FALSE(log.Mentions("damaged")) << log.All();
    EXPECT_TRUE(AsideFiles().empty());

    PreferencesStore again(File(), [](std::string_view) {});
    EXPECT_EQ(again.GetInt("old"), 1);
    EXPECT_EQ(again.GetInt("during"), 1);
    EXPECT_EQ(again.GetInt("after"), 2);
    EXPECT_EQ(again.GetInt("row.19"), 19);
}

// A save waits a moment for a lock; one held longer fails that save, which goes with the next one.
TEST_F(PreferencesHostileTest, SaveWaitsForAShortLockAndRetriesAfterALongOne) {
    MakeFile("");
    PreferencesStore store(File(), log.Fn());
    {
        Lock brief(File());
        brief.ReleaseAfter(100);
        EXPECT_TRUE(store.SetInt("a", 1));
    }
    EXPECT_TRUE(log.lines.empty()) << log.All();
    {
        Lock held(File());
        EXPECT_FALSE(store.WriteRecord([](RecordWriter& w) {
            w.SetInt("b", 2);
            w.Remove("old");
        }));
    }
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_TRUE(log.Mentions("next save")) << log.lines[0];
    EXPECT_TRUE(store.SetInt("c", 3));
    PreferencesStore again(File(), [](std::string_view) {});
    EXPECT_EQ(again.GetInt("a"), 1);
    EXPECT_EQ(again.GetInt("b"), 2);
    EXPECT_FALSE(again.HasKey("old"));
    EXPECT_EQ(again.GetInt("c"), 3);
}

}  // namespace
}  // namespace tg

// Typed reads, writes, persistence and whole-record saves of the preferences store.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "LogCapture.h"
#include "PreferencesStore.h"
#include "TempDir.h"

namespace tg {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// Writes values through a preferences store and reads them back, often through a second store
// opened on the same file, so that the answer comes from disk and not from the object that wrote
// it. The fixture gives each test a temporary folder and a captured log, shared by the stores that
// test opens. Single setters and whole records are both covered: a record either lands complete or
// leaves the earlier values as they were. The stores are locals of the test bodies, so they are
// gone before the fixture removes the folder.
class PreferencesStoreTest : public ::testing::Test {
  protected:
    // Neither inner folder exists when a test starts, because TempDir makes only the outer one; a
    // persistent store has to create them.
    fs::path File() const { return dir.path() / "nested" / "folders" / "prefs.db"; }
    // Each call builds another store on the same file, even while an earlier one is still alive.
    PreferencesStore Open() { return PreferencesStore(File(), log.Fn()); }

    TempDir dir;
    LogCapture log;
};

// ---- Typed reads -----------------------------------------------------------------------------------

enum class Backend { Fresh, Reopened, InMemory };

class TypedReadTest : public PreferencesStoreTest, public ::testing::WithParamInterface<Backend> {};

// Each key holds one kind; every getter other than its own must give the caller's default.
TEST_P(TypedReadTest, StoredKindReadsBackAndOtherKindsReadAsDefault) {
    auto fill = [](PreferencesStore& s) {
        EXPECT_TRUE(s.SetInt("i", 7));
        EXPECT_TRUE(s.SetFloat("f", 2.5f));
        EXPECT_TRUE(s.SetString("s", "seven"));
    };
    PreferencesStore store = GetParam() == Backend::InMemory ? PreferencesStore::InMemory(log.Fn()) : Open();
    fill(store);
    // Open() runs before the assignment replaces the old store, so both briefly hold the file. The
    // new one can know the three keys only from disk.
    if (GetParam() == Backend::Reopened) store = Open();
    EXPECT_EQ(store.IsPersistent(), GetParam() != Backend::InMemory);

    // The want fields hold what each getter returns when given the defaults -1, -1.5f and "def".
    // For "f", GetInt must give -1: the stored 2.5 is not cut down to 2.
    struct Case {
        const char* key;
        int wantInt;
        float wantFloat;
        const char* wantString;
        bool has;
    };
    const Case cases[] = {
        {"i", 7, -1.5f, "def", true},
        {"f", -1, 2.5f, "def", true},
        {"s", -1, -1.5f, "seven", true},
        {"missing", -1, -1.5f, "def", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The defaults passed here differ from the stored values and from zero, so a default
        // cannot pass for a stored value or for the built-in fallback.
        EXPECT_EQ(store.GetInt(c.key, -1), c.wantInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.5f), c.wantFloat);
        EXPECT_EQ(store.GetString(c.key, "def"), c.wantString);
        EXPECT_EQ(store.HasKey(c.key), c.has);
    }
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.f);
    EXPECT_EQ(store.GetString("missing"), "");
    // Asking for an absent key or for another kind is normal use and logs nothing.
    EXPECT_TRUE(log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, TypedReadTest,
                         ::testing::Values(Backend::Fresh, Backend::Reopened, Backend::InMemory),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names. InMemory is the default branch so that each path returns a
                             // value.
                             switch (info.param) {
                                 case Backend::Fresh:
                                     return "Fresh";
                                 case Backend::Reopened:
                                     return "Reopened";
                                 default:
                                     return "InMemory";
                             }
                         });

// ---- Persistence -----------------------------------------------------------------------------------

TEST_F(PreferencesStoreTest, EdgeValuesSurviveReopenExactly) {
    const int ints[] = {std::numeric_limits<int>::min(), -1, 0, std::numeric_limits<int>::max()};
    // Values that a careless text round trip would change: 0.1f has no exact binary form,
    // denorm_min can fall to zero and max can round up to infinity.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max()};
    // The length 10 keeps the zero byte and what follows it; without it the string would end after
    // "nul".
    const std::string strings[] = {"", std::string("nul\0inside", 10), "Zo\xc3\xab \xe2\x9a\xbd",
                                   std::string(100000, 'x')};
    // Keys a player may type: quotes and SQL must stay plain text.
    const std::string oddKey = "x'); DROP TABLE prefs; --";
    {
        // The inner scope destroys this store before the file is opened again, so the reads below
        // depend on what was saved.
        PreferencesStore store = Open();
        for (size_t i = 0; i < std::size(ints); ++i) store.SetInt("int." + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("float." + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(strings); ++i)
            store.SetString("str." + std::to_string(i), strings[i]);
        store.SetString(oddKey, "name");
        store.SetInt(std::string("key\0nul", 7), 5);
    }
    PreferencesStore store = Open();
    ASSERT_TRUE(store.IsPersistent());
    // 42 is in neither number list, so a lost key cannot pass as a stored value.
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store.GetInt("int." + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        float got = store.GetFloat("float." + std::to_string(i), 42.f);
        // Bits are compared because -0.0f == 0.0f is true, and a lost sign would go unnoticed.
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(floats[i])) << "float " << i;
    }
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store.GetString("str." + std::to_string(i)), strings[i]);
    EXPECT_EQ(store.GetString(oddKey), "name");
    EXPECT_EQ(store.GetInt(std::string("key\0nul", 7)), 5);
    // The stored key is seven bytes with a zero in the middle. If it were cut at that byte, it
    // would be found here as "key".
    EXPECT_FALSE(store.HasKey("key"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PreferencesStoreTest, OverwriteChangesKindAndRemoveDeletes) {
    {
        PreferencesStore store = Open();
        store.SetInt("k", 3);
        store.SetString("k", "three");
        store.SetInt("gone", 1);
        EXPECT_TRUE(store.Remove("gone"));
        // Removing a key that does not exist counts as success.
        EXPECT_TRUE(store.Remove("never-there"));
        // A key has one value across all kinds: the string replaced the integer 3, so GetInt falls
        // back to -1.
        EXPECT_EQ(store.GetInt("k", -1), -1);
        EXPECT_FALSE(store.HasKey("gone"));
    }
    PreferencesStore store = Open();
    EXPECT_EQ(store.GetString("k"), "three");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_FALSE(store.HasKey("gone"));
}

// ---- Whole records ---------------------------------------------------------------------------------

TEST_F(PreferencesStoreTest, RecordBecomesVisibleAndDurableTogether) {
    PreferencesStore store = Open();
    store.SetString("team.name", "Old");
    store.SetInt("team.wins", 1);
    store.SetInt("team.stale", 9);
    // The callback uses the writer for the record and the store itself for reads, so both views
    // are compared while the record is still open.
    bool ok = store.WriteRecord([&](RecordWriter& w) {
        w.SetString("team.name", "New");
        w.SetInt("team.wins", 2);
        w.Remove("team.stale");
        w.SetFloat("team.rating", 0.75f);
        // Until the record is over, readers see the old one.
        EXPECT_EQ(store.GetString("team.name"), "Old");
        EXPECT_TRUE(store.HasKey("team.stale"));
        EXPECT_FALSE(store.HasKey("team.rating"));
    });
    EXPECT_TRUE(ok);
    auto check = [](const PreferencesStore& s) {
        EXPECT_EQ(s.GetString("team.name"), "New");
        EXPECT_EQ(s.GetInt("team.wins"), 2);
        EXPECT_FALSE(s.HasKey("team.stale"));
        EXPECT_EQ(s.GetFloat("team.rating"), 0.75f);
    };
    // The same checks run on the live store and then on a reopened one, so what is visible and
    // what is saved must agree.
    check(store);
    store = Open();
    check(store);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PreferencesStoreTest, ThrowingRecordLeavesOldRecordIncludingJoinedWrites) {
    PreferencesStore store = Open();
    store.SetInt("a", 1);
    auto failingSaver = [&](RecordWriter& w) {
        w.SetInt("a", 2);
        store.SetInt("b", 2);  // a plain write made during a record belongs to that record
        throw std::runtime_error("saver failed");
    };
    // The exception must pass through WriteRecord to the caller, with both writes undone: "a" goes
    // back from 2 to 1 and "b" never appears.
    EXPECT_THROW(store.WriteRecord(failingSaver), std::runtime_error);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.HasKey("b"));
    store = Open();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.HasKey("b"));
    // The store is still usable after the aborted record.
    EXPECT_TRUE(store.SetInt("a", 3));
    // The first store is still open here, so the value must be in the file once SetInt returns,
    // not only after the store is destroyed.
    EXPECT_EQ(Open().GetInt("a"), 3);
}

// A record with one entry that cannot be stored is dropped whole, with one line that names the key only.
TEST_F(PreferencesStoreTest, RefusedEntryDropsWholeRecord) {
    struct Case {
        const char* name;
        void (*bad)(RecordWriter&);
        const char* mentioned;
    };
    // An empty or oversized key gives nothing useful to name, so those rows expect the reason in
    // the log line; the two float rows expect the key.
    const Case cases[] = {
        {"empty key", [](RecordWriter& w) { w.SetString("", "x"); }, "empty key"},
        {"NaN", [](RecordWriter& w) { w.SetFloat("score.nan", std::nanf("")); }, "score.nan"},
        {"infinity", [](RecordWriter& w) { w.SetFloat("score.inf", INFINITY); }, "score.inf"},
        {"huge key", [](RecordWriter& w) { w.SetInt(std::string(5000, 'k'), 1); }, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the file are shared by all rows, so lines from the previous row must go
        // before this one is counted.
        log.lines.clear();
        PreferencesStore store = Open();
        store.SetString("player", "Ana");
        bool ok = store.WriteRecord([&](RecordWriter& w) {
            w.SetString("player", "SecretPlayerName");
            // The bad entry sits between two good ones: the write before it must be undone and the
            // one after it must not land.
            c.bad(w);
            w.SetInt("after", 1);
        });
        EXPECT_FALSE(ok);
        // This has to be an ASSERT, because the next check reads lines[0].
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.Mentions(c.mentioned)) << log.lines[0];
        EXPECT_FALSE(log.Mentions("SecretPlayerName"));
        EXPECT_EQ(store.GetString("player"), "Ana");
        EXPECT_FALSE(store.HasKey("after"));
        EXPECT_EQ(Open().GetString("player"), "Ana");
    }
}

TEST_F(PreferencesStoreTest, InMemoryStoreKeepsWritesAndNeverTouchesDisk) {
    PreferencesStore store = PreferencesStore::InMemory(log.Fn());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.Path().empty());
    // Whole records work without a file too, and report success.
    EXPECT_TRUE(store.WriteRecord([](RecordWriter& w) {
        w.SetInt("a", 1);
        w.SetString("b", "two");
    }));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetString("b"), "two");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(PreferencesStoreTest, MovedFromStoreReadsDefaultsAndRefusesWrites) {
    PreferencesStore store = Open();
    store.SetInt("a", 1);
    PreferencesStore moved = std::move(store);
    // The contents go with the move, so the new store answers with the saved 1.
    EXPECT_EQ(moved.GetInt("a"), 1);
    // The default 5 differs from the saved 1, so this shows that the old object no longer reaches
    // the data.
    EXPECT_EQ(store.GetInt("a", 5), 5);  // NOLINT(bugprone-use-after-move): checking the moved-from state
    EXPECT_FALSE(store.SetInt("a", 2));
    EXPECT_FALSE(store.IsPersistent());
}

}  // namespace
}  // namespace tg

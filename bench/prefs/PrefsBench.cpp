// What a save costs on disk. A save is one transaction that ends in syncs of the journal, the database
// and (for a commit that must survive a power cut) the folder, so its cost is set by the disk, not by
// the number of keys. The bare commit is the floor: one row, one transaction, plain SQLite, with the
// same journal and the sync level given as argument (2 FULL, 3 EXTRA).
//
// The files live in a fresh folder under $TMPDIR (default /tmp); point it at the disk to measure, not
// at a memory file system, where syncs cost nothing. Run e.g.
//   TMPDIR=$PWD ./build-x/bench/prefs/bench_prefs --benchmark_min_time=2
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "PreferencesStore.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using Folder = tg::test::TempDir;

// A player's saves are seconds apart; the benchmarks leave this much untimed time between two, so that
// the store's room for a second copy of the game (a save right after another waits a moment) and a
// disk's write-back do not count as the cost of a save.
void Pause(benchmark::State& state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    state.ResumeTiming();
}

void BM_BareSingleRowCommit(benchmark::State& state) {
    Folder dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path() / "bare.db").c_str(), &db);
    const std::string sync = "PRAGMA synchronous=" + std::to_string(state.range(0));
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, sync.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE t(k TEXT PRIMARY KEY NOT NULL, v)", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t VALUES('k', ?1)", -1, &put, nullptr);
    int i = 0;
    for (auto _ : state) {
        Pause(state);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(put, 1, ++i);
        if (sqlite3_step(put) != SQLITE_DONE) state.SkipWithError("insert failed");
        sqlite3_reset(put);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSingleRowCommit)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The local mode's record with seven balls a side: 40 keys in one transaction.
void BM_StoreSaveMatchRecord(benchmark::State& state) {
    Folder dir;
    tg::PreferencesStore store(dir.path() / "prefs.db", [](std::string_view) {});
    int i = 0;
    for (auto _ : state) {
        Pause(state);
        ++i;
        const bool ok = store.WriteRecord([&](tg::RecordWriter& w) {
            w.SetInt("EstadioIndexModoLocal", 1);
            w.SetString("NombrePlayer1ModoLocal", "Ana");
            w.SetString("NombrePlayer2ModoLocal", "Beto");
            w.SetInt("GolesParaGanarModoLocal", 3);
            w.SetInt("NumeroBolasModoLocal", 7);
            w.SetInt("ColorP1ModoLocal", 0);
            w.SetInt("ColorP2ModoLocal", 1);
            w.SetInt("PlayerActivoModoLocal", i & 1);
            for (int p = 1; p <= 2; ++p) {
                const std::string side = std::to_string(p);
                w.SetInt("PlayerCtrl" + side + "ModoLocalGolesActuales", i % 3);
                w.SetInt("PlayerCtrl" + side + "ModoLocalBolasList", 7);
                for (int b = 0; b < 7; ++b) {
                    const std::string key = "Player" + side + "ModoLocalBola" + std::to_string(b);
                    w.SetFloat(key + "x", float(i % 100) * 0.01f);
                    w.SetFloat(key + "z", float(b) * 0.3f);
                }
            }
        });
        if (!ok) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_StoreSaveMatchRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

// One preference on its own ("Idioma" from the menu).
void BM_StoreSetString(benchmark::State& state) {
    Folder dir;
    tg::PreferencesStore store(dir.path() / "prefs.db", [](std::string_view) {});
    int i = 0;
    for (auto _ : state) {
        Pause(state);
        if (!store.SetString("Idioma", (++i & 1) ? "Frances" : "Italiano"))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_StoreSetString)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

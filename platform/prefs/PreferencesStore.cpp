#include "PreferencesStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "XdgDirs.h"

namespace tg {
namespace {

namespace fs = std::filesystem;

static_assert(sizeof(int) == 4, "the store's integers are 32-bit and held in int");

using Value = std::variant<int, float, std::string>;

// Names of the kinds in the table's `kind` column.
constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindString = "string";

// Limits that keep one bad caller from bloating the file; real keys and values are far smaller. A row
// beyond them in a file is skipped on reading as well, like any other malformed row.
constexpr size_t kMaxKeyBytes = 4096;
constexpr size_t kMaxStringBytes = 16u << 20;

// How long the store waits for another process holding the file (a second copy of the game): at start,
// where the saved matches are read, and for a save, which runs on the main thread between two frames.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kSaveBusyTimeoutMs = 250;

// No statement may run longer than this; one that does is abandoned (a file that makes SQLite work
// without end, such as a trigger with an endless query, must not freeze the game).
constexpr std::chrono::milliseconds kStatementBound{2000};
// SQLite virtual-machine steps between two looks at the clock.
constexpr int kProgressSteps = 1000;

// The shape of the table, recorded in the file's user_version. Files from before versions were
// recorded hold 0 and the same table. A larger number is a file of a later game, not a damaged one.
constexpr int kSchemaVersion = 1;
constexpr const char* kTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";
constexpr const char* kTableIndex = "sqlite_autoindex_prefs_1";  // the index of the primary key

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

struct StmtDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// A key as it may appear in a log line: one line, bounded length.
std::string LogKey(std::string_view key) {
    constexpr size_t kMax = 80;
    std::string out;
    for (char c : key.substr(0, kMax)) out.push_back((unsigned char)c < 0x20 || c == 0x7f ? '?' : c);
    if (key.size() > kMax) out += "...";
    return out;
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// SQLite's verdict that the bytes on disk are not (or no longer) a database.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::string_view ColumnBytes(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    int size = sqlite3_column_bytes(stmt, column);
    if (data == nullptr || size <= 0) return {};
    return {static_cast<const char*>(data), size_t(size)};
}

// Decodes one row's (kind, value) into `out`; false for a row that does not hold a valid value of its kind.
bool DecodeValue(std::string_view kind, sqlite3_stmt* stmt, int column, Value& out) {
    int type = sqlite3_column_type(stmt, column);
    if (kind == kKindInt) {
        if (type != SQLITE_INTEGER) return false;
        sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out.emplace<int>(int(v));
        return true;
    }
    if (kind == kKindFloat) {
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
        double v = sqlite3_column_double(stmt, column);
        if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
        out.emplace<float>(float(v));
        return true;
    }
    if (kind == kKindString) {
        if (type != SQLITE_TEXT && type != SQLITE_BLOB) return false;
        if (size_t(sqlite3_column_bytes(stmt, column)) > kMaxStringBytes) return false;
        out.emplace<std::string>(ColumnBytes(stmt, column));
        return true;
    }
    return false;
}

// Busy: another process held the file for longer than the store waits. Newer: a later game's file.
enum class Outcome { Ok, Damaged, Unusable, Busy, Newer };

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;  // why it is not Ok
    bool readOnly = false;
};

}  // namespace

// The store's state. It is also the RecordWriter handed to WriteRecord callbacks: while a record is open,
// every write goes to the open SQLite transaction and to `pending`, which joins `values` only once the
// record is over.
struct PreferencesStore::Impl final : RecordWriter {
    fs::path path;
    LogFn log;
    sqlite3* db = nullptr;  // null for an in-memory store
    Stmt upsert;
    Stmt erase;
    std::map<std::string, Value, std::less<>> values;  // committed values, mirrors the file
    size_t skippedRows = 0;
    std::string firstSkippedKey;
    bool diskFailureReported = false;  // one line per run of failing saves, not one per save
    // The file was locked by another process at start: it is opened (and its records read) at the next
    // save instead. Until then `values` holds only what this run wrote.
    bool openPending = false;
    // Writes of this run that have not reached the file (a lock, a full disk); the next save carries
    // them along in its own transaction. nullopt: removed.
    std::map<std::string, std::optional<Value>, std::less<>> unsaved;

    // How long a statement waits for another process's lock, and since when the present one waits.
    std::chrono::milliseconds busyWait{kOpenBusyTimeoutMs};
    std::chrono::steady_clock::time_point busySince;
    // When this store last let go of the file's write lock.
    std::chrono::steady_clock::time_point lastRelease;
    // The bound on the statement running now.
    std::chrono::steady_clock::time_point deadline;
    bool timedOut = false;  // the bound tripped since the last Arm()

    // The record being written.
    bool inRecord = false;
    std::map<std::string, std::optional<Value>, std::less<>> pending;  // nullopt: removed
    std::string refusal;    // why the record is refused; empty while acceptable
    std::string diskError;  // first database error of the record; empty while none

    ~Impl() { CloseDb(); }

    void Log(std::string_view line) const { EmitLog(log, line); }

    // ---- Opening -------------------------------------------------------------------------------------

    void Open() {
        if (path.empty()) {
            Log("prefs: no folder for the preferences file; they are kept in memory for this run");
            return;
        }
        const std::string where = path.string();
        Attempt first = TryOpen(kOpenBusyTimeoutMs);
        if (first.outcome == Outcome::Busy) {
            openPending = true;
            Log("prefs: " + where + " is locked by another process (" + first.reason +
                "); its saved values are read at the next save, and until then changes are kept in memory");
            return;
        }
        if (first.outcome == Outcome::Newer) {
            Log("prefs: " + where + " was written by a later version of the game (" + first.reason +
                "); it is left as it is and preferences are kept in memory for this run");
            return;
        }
        if (first.outcome == Outcome::Unusable) {
            Log("prefs: cannot use " + where + " (" + first.reason +
                "); preferences are kept in memory for this run");
            return;
        }
        if (first.outcome == Outcome::Damaged) {
            std::error_code ec;
            fs::path aside = MoveAside(ec);
            if (aside.empty()) {
                Log("prefs: " + where + " is damaged (" + first.reason + ") and could not be moved aside (" +
                    ec.message() + "); preferences are kept in memory for this run");
                return;
            }
            values.clear();
            skippedRows = 0;
            Attempt second = TryOpen(kOpenBusyTimeoutMs);
            if (second.outcome != Outcome::Ok || second.readOnly) {
                CloseDb();
                Log("prefs: " + where + " was damaged (" + first.reason + ") and was moved to " +
                    aside.string() + ", but a new file could not be started (" + second.reason +
                    "); preferences are kept in memory for this run");
                return;
            }
            Log("prefs: " + where + " was damaged (" + first.reason + "); moved it to " + aside.string() +
                " and started a new preferences file");
            return;
        }
        if (first.readOnly) {
            Log("prefs: " + where + " is read-only; changes are kept in memory for this run");
        }
        if (skippedRows > 0) {
            Log("prefs: skipped " + std::to_string(skippedRows) + " malformed entries in " + where +
                " (first key \"" + LogKey(firstSkippedKey) + "\")");
        }
    }

    // One try at opening, checking and loading the file, waiting up to `busyMs` for another process's
    // lock. On success `db` is open (or, for a read-only file, closed again after loading) and the
    // file's values are in `values`; otherwise `db` is closed.
    Attempt TryOpen(int busyMs) {
        timedOut = false;
        fs::path dir = path.parent_path();
        if (dir.empty()) dir = ".";
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return Unusable("cannot create folder " + dir.string() + ": " + ec.message());
        fs::file_status status = fs::status(path, ec);
        const bool exists = fs::exists(status);
        if (ec && !exists && status.type() != fs::file_type::not_found) return Unusable(ec.message());
        if (exists && !fs::is_regular_file(status)) return Unusable("not a regular file");
        if (exists && ::access(path.c_str(), R_OK) != 0) return Unusable("cannot read: " + ErrnoText(errno));
        const bool writable =
            ::access(dir.c_str(), W_OK) == 0 && (!exists || ::access(path.c_str(), W_OK) == 0);
        if (!exists && !writable) return Unusable("cannot write in folder " + dir.string());

        int flags = writable ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY;
        int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return Failed(rc, writable);
        sqlite3_extended_result_codes(db, 1);
        busyWait = std::chrono::milliseconds(busyMs);
        sqlite3_busy_handler(db, &Impl::WaitForLock, this);
        sqlite3_progress_handler(db, kProgressSteps, &Impl::PastBound, this);
        if (writable) {
            // A rollback journal keeps the file a single file at rest. FULL syncs the journal before the
            // database is touched, so a power cut cannot leave half a record; EXTRA also syncs the
            // folder once the journal is deleted, so a power cut cannot bring the journal back and undo
            // a save that was reported done.
            if ((rc = Exec("PRAGMA journal_mode=DELETE")) != SQLITE_OK) return Failed(rc, writable);
            if ((rc = Exec("PRAGMA synchronous=EXTRA")) != SQLITE_OK) return Failed(rc, writable);
        }
        // The file must hold the game's table and nothing else before anything of it is run or read.
        std::string problem;
        int version = 0;
        if ((rc = SchemaCheck(problem, version)) != SQLITE_OK) return Failed(rc, writable);
        if (!problem.empty()) return Damaged(problem, writable);
        if (version > kSchemaVersion) {
            CloseDb();
            return {Outcome::Newer, "table version " + std::to_string(version)};
        }
        if ((rc = IntegrityCheck(problem)) != SQLITE_OK) return Failed(rc, writable);
        if (!problem.empty()) return Damaged(problem, writable);
        if ((rc = SizeCheck(problem)) != SQLITE_OK) return Failed(rc, writable);
        if (!problem.empty()) return Damaged(problem, writable);
        if (writable) {
            if ((rc = Exec(kCreateTable)) != SQLITE_OK) return Failed(rc, writable);
            if (version != kSchemaVersion &&
                (rc = Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str())) != SQLITE_OK)
                return Failed(rc, writable);
        }
        if ((rc = Load(problem)) != SQLITE_OK) return Failed(rc, writable);
        if (!problem.empty()) return Damaged(problem, writable);
        busyWait = std::chrono::milliseconds(kSaveBusyTimeoutMs);

        Attempt ok;
        if (!writable) {
            CloseDb();
            ok.readOnly = true;
            return ok;
        }
        upsert = Prepare(kUpsert);
        erase = Prepare(kErase);
        if (!upsert || !erase) return Failed(sqlite3_extended_errcode(db), writable);
        return ok;
    }

    Attempt Unusable(std::string reason) {
        CloseDb();
        return {Outcome::Unusable, std::move(reason)};
    }

    Attempt Damaged(std::string reason, bool writable) {
        CloseDb();
        // A damaged file that cannot be replaced is simply not used.
        if (!writable) return {Outcome::Unusable, "damaged and read-only: " + reason};
        return {Outcome::Damaged, std::move(reason)};
    }

    Attempt Failed(int rc, bool writable) {
        std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (timedOut) return Damaged(BoundReason(), writable);
        if (IsDamage(rc)) return Damaged(std::move(reason), writable);
        if (IsBusy(rc)) {
            CloseDb();
            return {Outcome::Busy, std::move(reason)};
        }
        return Unusable(std::move(reason));
    }

    static std::string BoundReason() {
        return "a statement ran past " + std::to_string(kStatementBound.count() / 1000) + " s";
    }

    // SQLite's progress callback: non-zero abandons the running statement (SQLITE_INTERRUPT).
    static int PastBound(void* self) {
        Impl& impl = *static_cast<Impl*>(self);
        if (std::chrono::steady_clock::now() < impl.deadline) return 0;
        impl.timedOut = true;
        return 1;
    }

    // Saves in a tight loop would take the lock again the instant they let go of it, and a second copy
    // of the game waiting for it would never get in: a save that follows the last one within kLockGap
    // first leaves the lock free for the rest of that time. Saves of a player are far apart and never
    // wait here.
    static constexpr std::chrono::milliseconds kLockGap{3};
    void LeaveRoomForOthers() {
        if (db == nullptr) return;
        const auto free = std::chrono::steady_clock::now() - lastRelease;
        if (free < kLockGap) std::this_thread::sleep_for(kLockGap - free);
    }

    // SQLite's busy callback (`tries` counts the calls for one wait): looks again every millisecond, so
    // that a lock let go for a moment by a busy second copy of the game is caught; non-zero keeps waiting.
    static int WaitForLock(void* self, int tries) {
        Impl& impl = *static_cast<Impl*>(self);
        const auto now = std::chrono::steady_clock::now();
        if (tries == 0) impl.busySince = now;
        if (now - impl.busySince >= impl.busyWait) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }

    // Starts the bound of the next statement.
    void Arm() { deadline = std::chrono::steady_clock::now() + kStatementBound; }

    int Step(sqlite3_stmt* stmt) {
        Arm();
        return sqlite3_step(stmt);
    }

    // What the file holds besides data: exactly the game's table and its key index (or nothing yet, in
    // a new file), no other table, index, view or trigger. `problem` says what is wrong; `version`
    // gets the file's user_version.
    int SchemaCheck(std::string& problem, int& version) {
        {
            Stmt stmt = Prepare("PRAGMA user_version");
            if (!stmt) return sqlite3_extended_errcode(db);
            int rc = Step(stmt.get());
            if (rc != SQLITE_ROW) return rc;
            version = sqlite3_column_int(stmt.get(), 0);
        }
        if (version < 0) {
            problem = "unknown table version " + std::to_string(version);
            return SQLITE_OK;
        }
        Stmt stmt = Prepare("SELECT type, name, sql FROM sqlite_schema");
        if (!stmt) return sqlite3_extended_errcode(db);
        bool table = false, index = false;
        int rc;
        while ((rc = Step(stmt.get())) == SQLITE_ROW) {
            const std::string type(ColumnBytes(stmt.get(), 0)), name(ColumnBytes(stmt.get(), 1));
            const bool noSql = sqlite3_column_type(stmt.get(), 2) == SQLITE_NULL;
            if (type == "table" && name == "prefs") {
                if (ColumnBytes(stmt.get(), 2) != kTableSql) {
                    problem = "table prefs is not the game's (other columns, keys or constraints)";
                    return SQLITE_OK;
                }
                table = true;
            } else if (type == "index" && name == kTableIndex && noSql) {
                index = true;
            } else if (problem.empty()) {
                problem = "unexpected " + LogKey(type) + " \"" + LogKey(name) + "\"";
            }
        }
        if (rc != SQLITE_DONE) return rc;
        if (problem.empty() && table != index) problem = "table prefs without its key index";
        return SQLITE_OK;
    }

    // Runs SQLite's structural check (b-trees, and the key index against the table); `problem` gets its
    // first finding when the file is damaged. It is also the first read, which rolls back a save that a
    // crash interrupted.
    int IntegrityCheck(std::string& problem) {
        Stmt stmt = Prepare("PRAGMA integrity_check(1)");
        if (!stmt) return sqlite3_extended_errcode(db);
        int rc = Step(stmt.get());
        if (rc == SQLITE_ROW) {
            std::string_view verdict = ColumnBytes(stmt.get(), 0);
            if (verdict != "ok") problem = "integrity check: " + LogKey(verdict);
            return SQLITE_OK;
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // SQLite writes whole pages, so a file that ends inside a page was cut short. SQLite itself would read
    // the missing tail of that page as zeros, and the structural check does not look inside values.
    int SizeCheck(std::string& problem) {
        Stmt stmt = Prepare("PRAGMA page_size");
        if (!stmt) return sqlite3_extended_errcode(db);
        int rc = Step(stmt.get());
        if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_OK : rc;
        const sqlite3_int64 pageSize = sqlite3_column_int64(stmt.get(), 0);
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(path, ec);
        if (!ec && pageSize > 0 && size % std::uintmax_t(pageSize) != 0) {
            problem = "file ends inside a page";
        }
        return SQLITE_OK;
    }

    // Fills `values` from the table. A file whose table is not ours sets `problem`; rows that do not hold a
    // valid value of their kind are skipped (and counted), not fatal.
    int Load(std::string& problem) {
        {
            Stmt has = Prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
            if (!has) return sqlite3_extended_errcode(db);
            int rc = Step(has.get());
            if (rc != SQLITE_ROW) return rc;
            if (sqlite3_column_int(has.get(), 0) == 0) return SQLITE_OK;  // read-only file never written
        }
        Stmt rows = Prepare("SELECT key, kind, value FROM prefs");
        if (!rows) {
            int rc = sqlite3_extended_errcode(db);
            if ((rc & 0xff) != SQLITE_ERROR) return rc;
            problem = std::string("not a preferences table: ") + sqlite3_errmsg(db);
            return SQLITE_OK;
        }
        int rc;
        while ((rc = Step(rows.get())) == SQLITE_ROW) {
            std::string key(ColumnBytes(rows.get(), 0));
            std::string_view kind = ColumnBytes(rows.get(), 1);
            Value value;
            if (!DecodeValue(kind, rows.get(), 2, value) || key.empty() || key.size() > kMaxKeyBytes) {
                if (skippedRows++ == 0) firstSkippedKey = key;
                continue;
            }
            values.insert_or_assign(std::move(key), std::move(value));
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Renames the damaged file (and any journal beside it, which belongs to it) to
    // "<name>.corrupt-<UTC time>[-n]". Returns the new name, or empty with `ec` set.
    fs::path MoveAside(std::error_code& ec) {
        const std::string base = path.string() + ".corrupt-" + UtcStamp();
        fs::path aside = base;
        std::error_code probe;
        for (int n = 2; fs::exists(aside, probe) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
        fs::rename(path, aside, ec);
        if (ec) return {};
        for (const char* side : {"-journal", "-wal", "-shm"}) {
            fs::path from = path.string() + side;
            std::error_code sideEc;
            if (!fs::exists(from, sideEc)) continue;
            fs::rename(from, aside.string() + side, sideEc);
            // A leftover journal must never be replayed into the new file.
            if (sideEc) fs::remove(from, sideEc);
        }
        return aside;
    }

    void CloseDb() {
        upsert.reset();
        erase.reset();
        if (db != nullptr) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }

    Stmt Prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr;
        }
        return Stmt(stmt);
    }

    int Exec(const char* sql) {
        Arm();
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }

    // ---- Reading -------------------------------------------------------------------------------------

    template <class T>
    const T* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }

    // ---- Writing -------------------------------------------------------------------------------------

    void SetInt(std::string_view key, int value) override {
        const Value v(value);
        Stage(key, &v);
    }

    void SetFloat(std::string_view key, float value) override {
        if (!std::isfinite(value)) {
            Refuse(key, "not a finite number");
            return;
        }
        const Value v(value);
        Stage(key, &v);
    }

    void SetString(std::string_view key, std::string_view value) override {
        if (value.size() > kMaxStringBytes) {
            Refuse(key, "value too long");
            return;
        }
        const Value v{std::string(value)};
        Stage(key, &v);
    }

    void Remove(std::string_view key) override { Stage(key, nullptr); }

    void Refuse(std::string_view key, std::string_view why) {
        if (refusal.empty()) refusal = "entry \"" + LogKey(key) + "\" refused: " + std::string(why);
    }

    // Adds one write to the open record; a null `value` removes the key.
    void Stage(std::string_view key, const Value* value) {
        if (!inRecord) {
            // A RecordWriter kept past its callback; nothing to write into.
            Log("prefs: write to \"" + LogKey(key) + "\" outside of a record ignored");
            return;
        }
        if (!refusal.empty()) return;
        if (key.empty()) return Refuse(key, "empty key");
        if (key.size() > kMaxKeyBytes) return Refuse(key, "key too long");
        if (db != nullptr && diskError.empty()) {
            int rc = value ? BindAndStepUpsert(key, *value) : BindAndStepErase(key);
            if (rc != SQLITE_DONE) diskError = DiskErrorText();
        }
        pending.insert_or_assign(std::string(key), value ? std::optional<Value>(*value) : std::nullopt);
    }

    int BindAndStepUpsert(std::string_view key, const Value& value) {
        sqlite3_stmt* stmt = upsert.get();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_text(stmt, 2, kKindInt, -1, SQLITE_STATIC);
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_text(stmt, 2, kKindFloat, -1, SQLITE_STATIC);
            sqlite3_bind_double(stmt, 3, double(*f));  // every float is exact as a double
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(stmt, 2, kKindString, -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, s.data(), int(s.size()), SQLITE_TRANSIENT);
        }
        int rc = Step(stmt);
        sqlite3_reset(stmt);
        return rc;
    }

    int BindAndStepErase(std::string_view key) {
        sqlite3_stmt* stmt = erase.get();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        int rc = Step(stmt);
        sqlite3_reset(stmt);
        return rc;
    }

    int BindAndStep(std::string_view key, const std::optional<Value>& value) {
        return value ? BindAndStepUpsert(key, *value) : BindAndStepErase(key);
    }

    bool WriteRecord(const std::function<void(RecordWriter&)>& write) {
        if (!write) return true;
        if (inRecord) {
            write(*this);  // joins the record already being written; that one decides
            return true;
        }
        inRecord = true;
        pending.clear();
        refusal.clear();
        diskError.clear();
        timedOut = false;
        if (openPending) OpenLate();
        LeaveRoomForOthers();
        if (db != nullptr && Exec("BEGIN IMMEDIATE") != SQLITE_OK) diskError = DiskErrorText();
        // What earlier saves could not write goes first, so this commit brings the file up to date.
        for (const auto& [key, value] : unsaved) {
            if (db == nullptr || !diskError.empty()) break;
            if (BindAndStep(key, value) != SQLITE_DONE) diskError = DiskErrorText();
        }
        try {
            write(*this);
        } catch (...) {
            EndRecord(false);
            throw;
        }
        return EndRecord(true);
    }

    std::string DiskErrorText() const { return timedOut ? BoundReason() : std::string(sqlite3_errmsg(db)); }

    // Commits or rolls back the open record; `keep` is false when its callback threw.
    bool EndRecord(bool keep) {
        inRecord = false;
        bool committed = false;
        if (db != nullptr) {
            struct Released {
                std::chrono::steady_clock::time_point& at;
                ~Released() { at = std::chrono::steady_clock::now(); }
            } released{lastRelease};
            if (keep && refusal.empty() && diskError.empty()) {
                if (Exec("COMMIT") == SQLITE_OK) {
                    committed = true;
                } else {
                    diskError = DiskErrorText();
                }
            }
            if (!sqlite3_get_autocommit(db)) {
                const bool bounded = timedOut;
                Exec("ROLLBACK");
                timedOut = bounded;
            }
        }
        if (!keep || !refusal.empty()) {
            if (keep) Log("prefs: record not saved, " + refusal);
            pending.clear();
            refusal.clear();
            return false;
        }
        const bool tracked = db != nullptr || openPending;  // a file the values are meant to reach
        for (auto& [key, value] : pending) {
            if (tracked && !committed) unsaved.insert_or_assign(key, value);
            if (value) {
                values.insert_or_assign(key, std::move(*value));
            } else {
                values.erase(key);
            }
        }
        pending.clear();
        if (committed) unsaved.clear();
        if (db == nullptr && !openPending) return true;
        if (committed) {
            diskFailureReported = false;
            return true;
        }
        if (timedOut) return ReplaceAfterBound();
        if (!diskFailureReported) {
            Log("prefs: could not save to " + path.string() + " (" + diskError +
                "); changes are kept in memory and go with the next save");
            diskFailureReported = true;
        }
        return false;
    }

    // The file was locked at start: opens it now, with the short wait of a save. Its values join the
    // ones this run has written, which are newer and stay as they are (and still go to the file, with
    // `unsaved`).
    void OpenLate() {
        std::map<std::string, Value, std::less<>> ours;
        ours.swap(values);
        skippedRows = 0;
        Attempt attempt = TryOpen(kSaveBusyTimeoutMs);
        std::map<std::string, Value, std::less<>> loaded;
        loaded.swap(values);
        values = std::move(ours);
        if (attempt.outcome == Outcome::Busy) {
            // Still locked: this save fails for that reason, and the next one tries again.
            diskError = "locked by another process: " + attempt.reason;
            return;
        }
        openPending = false;
        if (attempt.outcome == Outcome::Ok && !attempt.readOnly) {
            for (auto& [key, value] : loaded) values.emplace(key, std::move(value));
            Log("prefs: " + path.string() + " is free again; its saved values are read");
            return;
        }
        // Anything else found so late is not worth risking: this run stays in memory.
        CloseDb();
        unsaved.clear();
        Log("prefs: " + path.string() + " could not be used once free (" + attempt.reason +
            "); preferences are kept in memory for this run");
    }

    // A statement of a save ran past its bound and was abandoned (its transaction is rolled back): the
    // file is set aside like a damaged one and a new file gets every value of this run at once.
    bool ReplaceAfterBound() {
        CloseDb();
        const std::string where = path.string();
        std::error_code ec;
        fs::path aside = MoveAside(ec);
        std::map<std::string, Value, std::less<>> ours;
        ours.swap(values);
        Attempt fresh =
            aside.empty() ? Attempt{Outcome::Unusable, ec.message()} : TryOpen(kSaveBusyTimeoutMs);
        values = std::move(ours);
        unsaved.clear();
        bool saved = false;
        if (fresh.outcome == Outcome::Ok && db != nullptr) {
            saved = Exec("BEGIN IMMEDIATE") == SQLITE_OK;
            for (const auto& [key, value] : values)
                saved = saved && BindAndStepUpsert(key, value) == SQLITE_DONE;
            saved = saved && Exec("COMMIT") == SQLITE_OK;
            if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
        }
        if (!saved) CloseDb();
        Log("prefs: a save to " + where + " was abandoned (" + BoundReason() + ") and rolled back; " +
            (aside.empty() ? "the file could not be moved aside (" + ec.message() + ")"
                           : "the file was moved to " + aside.string()) +
            (saved ? " and a new preferences file holds this run's values"
                   : "; preferences are kept in memory for this run"));
        return saved;
    }
};

PreferencesStore::PreferencesStore(fs::path file, LogFn log) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(file);
    impl_->log = std::move(log);
    impl_->Open();
}

PreferencesStore::PreferencesStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferencesStore PreferencesStore::InMemory(LogFn log) {
    auto impl = std::make_unique<Impl>();
    impl->log = std::move(log);
    return PreferencesStore(std::move(impl));
}

fs::path PreferencesStore::DefaultPath() {
    fs::path base = XdgDataHome();
    if (base.empty()) return {};
    return base / "tacogol" / "prefs.db";
}

PreferencesStore::~PreferencesStore() = default;
PreferencesStore::PreferencesStore(PreferencesStore&&) noexcept = default;
PreferencesStore& PreferencesStore::operator=(PreferencesStore&&) noexcept = default;

int PreferencesStore::GetInt(std::string_view key, int def) const {
    const int* v = impl_ ? impl_->Find<int>(key) : nullptr;
    return v ? *v : def;
}

float PreferencesStore::GetFloat(std::string_view key, float def) const {
    const float* v = impl_ ? impl_->Find<float>(key) : nullptr;
    return v ? *v : def;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view def) const {
    const std::string* v = impl_ ? impl_->Find<std::string>(key) : nullptr;
    return v ? *v : std::string(def);
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return impl_ && impl_->values.find(key) != impl_->values.end();
}

bool PreferencesStore::SetInt(std::string_view key, int value) {
    return WriteRecord([&](RecordWriter& w) { w.SetInt(key, value); });
}

bool PreferencesStore::SetFloat(std::string_view key, float value) {
    return WriteRecord([&](RecordWriter& w) { w.SetFloat(key, value); });
}

bool PreferencesStore::SetString(std::string_view key, std::string_view value) {
    return WriteRecord([&](RecordWriter& w) { w.SetString(key, value); });
}

bool PreferencesStore::Remove(std::string_view key) {
    return WriteRecord([&](RecordWriter& w) { w.Remove(key); });
}

bool PreferencesStore::WriteRecord(const std::function<void(RecordWriter&)>& write) {
    return impl_ ? impl_->WriteRecord(write) : false;
}

bool PreferencesStore::IsPersistent() const {
    return impl_ && impl_->db != nullptr;
}

bool PreferencesStore::FellBackToMemory() const {
    return impl_ && impl_->db == nullptr && !impl_->path.empty();
}

const fs::path& PreferencesStore::Path() const {
    static const fs::path kNone;
    return impl_ ? impl_->path : kNone;
}

}  // namespace tg

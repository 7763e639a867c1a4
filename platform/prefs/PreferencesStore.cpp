#include "PreferencesStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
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

// Limits that keep one bad caller from bloating the file; real keys and values are far smaller.
constexpr size_t kMaxKeyBytes = 4096;
constexpr size_t kMaxStringBytes = 16u << 20;

// How long a write waits for another process holding the file (a second copy of the game) before failing.
constexpr int kBusyTimeoutMs = 500;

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
        out.emplace<std::string>(ColumnBytes(stmt, column));
        return true;
    }
    return false;
}

enum class Outcome { Ok, Damaged, Unusable };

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
        Attempt first = TryOpen();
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
            Attempt second = TryOpen();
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

    // One try at opening, checking and loading the file. On success `db` is open (or, for a read-only
    // file, closed again after loading); otherwise `db` is closed.
    Attempt TryOpen() {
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
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (writable) {
            // A rollback journal keeps the file a single file at rest; FULL syncs the journal before the
            // database is touched, so a power cut cannot leave half a record.
            if ((rc = Exec("PRAGMA journal_mode=DELETE")) != SQLITE_OK) return Failed(rc, writable);
            if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return Failed(rc, writable);
        }
        std::string problem;
        if ((rc = IntegrityCheck(problem)) != SQLITE_OK) return Failed(rc, writable);
        if (!problem.empty()) return Damaged(problem, writable);
        if ((rc = SizeCheck(problem)) != SQLITE_OK) return Failed(rc, writable);
        if (!problem.empty()) return Damaged(problem, writable);
        if (writable && (rc = Exec(kCreateTable)) != SQLITE_OK) return Failed(rc, writable);
        if ((rc = Load(problem)) != SQLITE_OK) return Failed(rc, writable);
        if (!problem.empty()) return Damaged(problem, writable);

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
        if (IsDamage(rc)) return Damaged(std::move(reason), writable);
        return Unusable(std::move(reason));
    }

    // Runs SQLite's structural check (b-trees, and the key index against the table); `problem` gets its
    // first finding when the file is damaged. It is also the first read, which rolls back a save that a
    // crash interrupted.
    int IntegrityCheck(std::string& problem) {
        Stmt stmt = Prepare("PRAGMA integrity_check(1)");
        if (!stmt) return sqlite3_extended_errcode(db);
        int rc = sqlite3_step(stmt.get());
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
        int rc = sqlite3_step(stmt.get());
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
            int rc = sqlite3_step(has.get());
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
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            std::string key(ColumnBytes(rows.get(), 0));
            std::string_view kind = ColumnBytes(rows.get(), 1);
            Value value;
            if (!DecodeValue(kind, rows.get(), 2, value) || key.empty()) {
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

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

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
            if (rc != SQLITE_DONE) diskError = sqlite3_errmsg(db);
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
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    }

    int BindAndStepErase(std::string_view key) {
        sqlite3_stmt* stmt = erase.get();
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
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
        if (db != nullptr && Exec("BEGIN IMMEDIATE") != SQLITE_OK) diskError = sqlite3_errmsg(db);
        try {
            write(*this);
        } catch (...) {
            EndRecord(false);
            throw;
        }
        return EndRecord(true);
    }

    // Commits or rolls back the open record; `keep` is false when its callback threw.
    bool EndRecord(bool keep) {
        inRecord = false;
        bool committed = false;
        if (db != nullptr) {
            if (keep && refusal.empty() && diskError.empty()) {
                if (Exec("COMMIT") == SQLITE_OK) {
                    committed = true;
                } else {
                    diskError = sqlite3_errmsg(db);
                }
            }
            if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
        }
        if (!keep || !refusal.empty()) {
            if (keep) Log("prefs: record not saved, " + refusal);
            pending.clear();
            refusal.clear();
            return false;
        }
        for (auto& [key, value] : pending) {
            if (value) {
                values.insert_or_assign(key, std::move(*value));
            } else {
                values.erase(key);
            }
        }
        pending.clear();
        if (db == nullptr || committed) {
            diskFailureReported = false;
            return true;
        }
        if (!diskFailureReported) {
            Log("prefs: could not save to " + path.string() + " (" + diskError +
                "); changes are kept in memory for this run");
            diskFailureReported = true;
        }
        return false;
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

const fs::path& PreferencesStore::Path() const {
    static const fs::path kNone;
    return impl_ ? impl_->path : kNone;
}

}  // namespace tg

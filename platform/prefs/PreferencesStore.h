// The game's only persistent state: a key -> value store of 32-bit integers, single-precision floats and
// strings, kept in one SQLite file (the durable copy) and mirrored in memory at open (so reads are cheap
// enough for per-frame use).
//
// Nothing here throws or fails the game. A file that is not a database, is damaged, or holds anything but
// the game's one table and its key index (another table, an index, a view, a trigger, other columns or
// constraints) is moved aside as "<name>.corrupt-<UTC time>" and a new one is started; a location that
// cannot be read or written turns the store into an in-memory one for the run, and so does a file of a
// later game (a larger table version in its user_version), which is left untouched. No statement runs
// longer than 2 s: one that does is abandoned, its save rolled back, and the file is replaced as a damaged
// one by a new file holding the run's values. Each such event is one line through the LogFn. Lines carry
// keys, paths and error text, never values (they may be player names).
//
// Another process holding the file is waited for: up to 2 s at open, up to 250 ms for a save. A file
// still locked at open is read at the first save after it is free; a save that fails (lock, full disk)
// keeps its values in memory and they go with the next save. A commit syncs the journal, the file and,
// once the journal is deleted, the folder, so a save that returned true survives a power cut.
//
// Use from one thread at a time.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "LogFn.h"
#include "RecordWriter.h"

namespace tg {

class PreferencesStore {
  public:
    // Opens (or creates, with its folders) the store at `file`. An empty path gives an in-memory store.
    explicit PreferencesStore(std::filesystem::path file = DefaultPath(), LogFn log = {});
    // A store that never touches the disk (tests, tools, headless runs). Logs nothing.
    static PreferencesStore InMemory(LogFn log = {});
    // $XDG_DATA_HOME/tacogol/prefs.db, else ~/.local/share/tacogol/prefs.db; empty without a home folder.
    static std::filesystem::path DefaultPath();

    ~PreferencesStore();
    PreferencesStore(PreferencesStore&&) noexcept;
    PreferencesStore& operator=(PreferencesStore&&) noexcept;
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // A missing key, or a key holding another kind of value, reads as `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;

    // Each is its own small transaction, replacing whatever the key held (of any kind). Called from inside
    // a WriteRecord callback they join that record instead. Return true when the value reached the store's
    // durable copy (or the in-memory one, for an in-memory store). On a disk failure the value is still
    // kept in memory for the run (and written with the next save) and false is returned. Empty keys,
    // keys over 4 KiB, strings over 16 MiB and non-finite floats are refused; rows beyond those limits in
    // a file are skipped when it is read.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool Remove(std::string_view key);

    // Writes a whole record in one transaction: after a crash at any point the file holds either every
    // write of `write` or none of them. Reads made inside the callback see the values from before it.
    // Returns true when committed. A refused entry (empty key, non-finite float) drops the whole record;
    // a disk failure keeps the record in memory for the run. If `write` throws, the record is dropped and
    // the exception passes through.
    bool WriteRecord(const std::function<void(RecordWriter&)>& write);

    // True while backed by a database file; false for an in-memory store or after falling back to one.
    bool IsPersistent() const;
    // True when a file was asked for but this run's values live only in memory (a folder or file that
    // cannot be written, a later game's file, a file still locked since start): a save that "succeeds"
    // is then gone when the game ends.
    bool FellBackToMemory() const;
    // The database file asked for (empty for InMemory()).
    const std::filesystem::path& Path() const;

  private:
    struct Impl;
    explicit PreferencesStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tg

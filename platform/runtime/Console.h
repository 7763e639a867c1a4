// The game's console log. Game lines ("Preparar Tiro", "Datos Guardados") go to standard error exactly as
// the game writes them, one per line; engine diagnostics carry the prefix "[tacogol] " so the two never
// mix. Tests can record the lines instead of, or as well as, printing them.
//
// With TACOGOL_CONSOLE_TRANSCRIPT=FILE in the environment every game line is also appended to FILE with
// the game time it was written at ("12.340<TAB>Preparar Tiro"), from every world of the process: two
// runs of the same scripts or seeds can then be compared line for line, timing included.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tg {

class Console {
  public:
    // A game console line.
    void Log(std::string_view line);
    // An engine diagnostic (never a secret, never a player's text).
    void Engine(std::string_view line);

    // The game clock the transcript stamps lines with (seconds).
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // Print to standard error (default true).
    void SetEcho(bool echo) { echo_ = echo; }
    // Keep the game lines in memory (for tests).
    void SetRecording(bool record) { recording_ = record; }
    const std::vector<std::string>& recorded() const { return lines_; }
    const std::vector<std::string>& recordedEngine() const { return engineLines_; }
    void ClearRecorded() {
        lines_.clear();
        engineLines_.clear();
    }
    bool Contains(std::string_view line) const;
    size_t Count(std::string_view line) const;

    // Hears every line written from now on, game lines and engine lines alike (the automation's
    // `expect`). Returns an id for RemoveWatcher.
    using Watcher = std::function<void(std::string_view line)>;
    int AddWatcher(Watcher watcher);
    void RemoveWatcher(int id);

  private:
    void Tell(std::string_view line) const;

    std::vector<std::pair<int, Watcher>> watchers_;
    int nextWatcher_ = 1;
    std::function<double()> clock_;
    bool echo_ = true;
    bool recording_ = false;
    std::vector<std::string> lines_;
    std::vector<std::string> engineLines_;
};

}  // namespace tg

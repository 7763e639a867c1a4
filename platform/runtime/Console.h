// The game's console log. Game lines ("Preparar Tiro", "Datos Guardados") go to standard error exactly as
// the game writes them, one per line; engine diagnostics carry the prefix "[tacogol] " so the two never
// mix. Tests can record the lines instead of, or as well as, printing them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

class Console {
public:
    // A game console line.
    void Log(std::string_view line);
    // An engine diagnostic (never a secret, never a player's text).
    void Engine(std::string_view line);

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

private:
    bool echo_ = true;
    bool recording_ = false;
    std::vector<std::string> lines_;
    std::vector<std::string> engineLines_;
};

}  // namespace tg

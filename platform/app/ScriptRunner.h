// Runs a parsed automation script against a world, one frame at a time: Poll() carries out commands
// until one needs game time to pass (`wait`, an `expect` not met yet) or the script ends. A command that
// cannot be carried out ends the run with its line number and a non-zero exit code.
#pragma once

#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "Script.h"
#include "ScriptHost.h"

namespace tg {

class World;

class ScriptRunner {
  public:
    enum class State { Running, Finished, Failed };

    ScriptRunner(World& world, ScriptHost& host, std::vector<ScriptCommand> commands, std::ostream& dumpOut);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Call before every frame. Running means: advance the world one frame and poll again.
    State Poll();
    State state() const { return state_; }
    // 0 when finished, 1 when a command failed.
    int exitCode() const { return state_ == State::Failed ? 1 : 0; }
    const std::string& error() const { return error_; }

    // Console lines kept for `expect` between two of them; the oldest go beyond this many.
    static constexpr size_t kKeptLines = 10000;

  private:
    bool Execute(const ScriptCommand& cmd);
    // True when a kept line contains the awaited text; the lines up to it are used up.
    bool TakeExpected();

    World& world_;
    ScriptHost& host_;
    std::vector<ScriptCommand> commands_;
    std::ostream& dumpOut_;
    size_t next_ = 0;
    double waitUntil_ = -1.0;
    const ScriptCommand* expecting_ = nullptr;  // the `expect` waiting for its line
    double expectUntil_ = 0.0;
    std::deque<std::string> lines_;  // console lines since the start or the last met `expect`
    int watcher_ = 0;
    State state_ = State::Running;
    std::string error_;
};

}  // namespace tg

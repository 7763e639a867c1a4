// Runs a parsed automation script against a world, one frame at a time: Poll() carries out commands
// until one needs game time to pass (`wait`) or the script ends. A command that cannot be carried out
// ends the run with its line number and a non-zero exit code.
#pragma once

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

    // Call before every frame. Running means: advance the world one frame and poll again.
    State Poll();
    State state() const { return state_; }
    // 0 when finished, 1 when a command failed.
    int exitCode() const { return state_ == State::Failed ? 1 : 0; }
    const std::string& error() const { return error_; }

  private:
    bool Execute(const ScriptCommand& cmd);

    World& world_;
    ScriptHost& host_;
    std::vector<ScriptCommand> commands_;
    std::ostream& dumpOut_;
    size_t next_ = 0;
    double waitUntil_ = -1.0;
    State state_ = State::Running;
    std::string error_;
};

}  // namespace tg

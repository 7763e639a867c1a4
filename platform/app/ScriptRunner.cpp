#include "ScriptRunner.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "StateDump.h"
#include "runtime/World.h"

namespace tg {

ScriptRunner::ScriptRunner(World& world, ScriptHost& host, std::vector<ScriptCommand> commands,
                           std::ostream& dumpOut)
    : world_(world), host_(host), commands_(std::move(commands)), dumpOut_(dumpOut) {}

ScriptRunner::State ScriptRunner::Poll() {
    if (state_ != State::Running) return state_;
    if (waitUntil_ >= 0.0) {
        if (world_.time() + 1e-6 < waitUntil_) return state_;
        waitUntil_ = -1.0;
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& cmd = commands_[next_++];
        if (!Execute(cmd)) return state_;
        if (waitUntil_ >= 0.0) return state_;
    }
    state_ = State::Finished;
    return state_;
}

bool ScriptRunner::Execute(const ScriptCommand& cmd) {
    ActionResult r;
    switch (cmd.op) {
        case ScriptOp::Wait:
            if (cmd.numbers[0] > 0.0) waitUntil_ = world_.time() + cmd.numbers[0];
            return true;
        case ScriptOp::Click:
            r = host_.Click(cmd.name);
            break;
        case ScriptOp::Press:
            r = host_.Press(cmd.name);
            break;
        case ScriptOp::Release:
            r = host_.Release(cmd.name);
            break;
        case ScriptOp::Drag:
            r = host_.Drag(cmd.name, Vec2(cmd.numbers[0], cmd.numbers[1]));
            break;
        case ScriptOp::Aim:
            r = host_.Aim(Vec3(cmd.numbers[0], 0.0, cmd.numbers[1]));
            break;
        case ScriptOp::Slider:
            r = host_.Slider(cmd.name, float(cmd.numbers[0]));
            break;
        case ScriptOp::Joystick:
            r = host_.Joystick(cmd.name, Vec2(cmd.numbers[0], cmd.numbers[1]));
            break;
        case ScriptOp::Type:
            r = host_.Type(cmd.name, cmd.text);
            break;
        case ScriptOp::Screenshot:
            r = host_.Screenshot(cmd.name);
            break;
        case ScriptOp::Dump:
            dumpOut_ << DumpState(world_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                     << '\n';
            dumpOut_.flush();
            return true;
        case ScriptOp::Quit:
            next_ = commands_.size();
            return true;
    }
    if (!r.ok) {
        state_ = State::Failed;
        error_ = "script line " + std::to_string(cmd.line) + ": " + r.error;
        return false;
    }
    return true;
}

}  // namespace tg

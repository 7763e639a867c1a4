/*
 * Steps through the commands in order, with next_ pointing at the one to run next. Poll first
 * settles a pending wait or expect, then runs commands until one of them leaves a new one pending,
 * fails, or the list ends. Console lines arrive through a watcher and queue up in lines_, where an
 * expect looks for its text. Deadlines are on the world's clock, so they are reached only if the
 * caller advances the world between polls.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "StateDump.h"
#include "runtime/World.h"

namespace tg {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // game-time comparisons tolerate float rounding of 0.02 steps

// Seconds as the script wrote them, without trailing zeros ("2", "0.5").
std::string Seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}
}  // namespace

ScriptRunner::ScriptRunner(World& world, ScriptHost& host, std::vector<ScriptCommand> commands,
                           std::ostream& dumpOut)
    : world_(world), host_(host), commands_(std::move(commands)), dumpOut_(dumpOut) {
    // Without an `expect` nothing reads the kept lines, so no watcher is added and watcher_ stays
    // 0.
    const bool expects = std::any_of(commands_.begin(), commands_.end(),
                                     [](const ScriptCommand& c) { return c.op == ScriptOp::Expect; });
    if (!expects) return;
    watcher_ = world_.console().AddWatcher([this](std::string_view line) {
        lines_.emplace_back(line);
        if (lines_.size() > kKeptLines) lines_.pop_front();
    });
}

ScriptRunner::~ScriptRunner() {
    // The watcher holds a pointer to this runner, so it must be gone before the runner is.
    if (watcher_ != 0) world_.console().RemoveWatcher(watcher_);
}

// Needs expecting_ to be set. The search runs from the oldest line, and later lines stay for the
// next `expect`: with A, B, C kept and B awaited, A and B are dropped and C remains.
bool ScriptRunner::TakeExpected() {
    const std::string& text = expecting_->text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].find(text) == std::string::npos) continue;
        lines_.erase(lines_.begin(), lines_.begin() + long(i) + 1);
        expecting_ = nullptr;
        return true;
    }
    return false;
}

ScriptRunner::State ScriptRunner::Poll() {
    if (state_ != State::Running) return state_;
    if (waitUntil_ >= 0.0) {
        if (world_.time() + kTimeEpsilon < waitUntil_) return state_;
        waitUntil_ = -1.0;
    }
    // The lines are searched before the deadline is checked, so a line written in the last frame
    // still counts.
    if (expecting_ && !TakeExpected()) {
        if (world_.time() + kTimeEpsilon < expectUntil_) return state_;
        state_ = State::Failed;
        error_ = "script line " + std::to_string(expecting_->line) +
                 ": expect: no console line containing '" + expecting_->text + "' within " +
                 Seconds(expecting_->numbers[0]) + " s";
        return state_;
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& cmd = commands_[next_++];
        // next_ has already moved on, so no command runs twice. A failing Execute has set the
        // state and the error itself.
        if (!Execute(cmd)) return state_;
        if (waitUntil_ >= 0.0 || expecting_) return state_;
    }
    state_ = State::Finished;
    return state_;
}

bool ScriptRunner::Execute(const ScriptCommand& cmd) {
    ActionResult r;
    switch (cmd.op) {
        case ScriptOp::Wait:
            // "wait 0" leaves waitUntil_ negative, so the next command runs in the same Poll.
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
        case ScriptOp::Expect:
            // The pointer goes into commands_, which does not change after construction, so it
            // stays valid across polls.
            expecting_ = &cmd;
            // With 0 seconds an unmet `expect` still gets one more search, at the next Poll,
            // before it fails.
            expectUntil_ = world_.time() + cmd.numbers[0];
            TakeExpected();  // already written: met at once
            return true;
        case ScriptOp::Key:
            r = host_.Key(cmd.name, KeyAction::Tap);
            break;
        case ScriptOp::KeyDown:
            r = host_.Key(cmd.name, KeyAction::Down);
            break;
        case ScriptOp::KeyUp:
            r = host_.Key(cmd.name, KeyAction::Up);
            break;
        case ScriptOp::Screenshot:
            r = host_.Screenshot(cmd.name);
            break;
        case ScriptOp::Dump:
            // Indent -1 keeps the JSON on one line. The replace handler substitutes invalid UTF-8,
            // which would otherwise make dump throw.
            dumpOut_ << DumpState(world_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                     << '\n';
            dumpOut_.flush();
            return true;
        case ScriptOp::Quit:
            // Skipping to the end lets Poll report Finished; returning false here would leave the
            // state at Running.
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

#include "RunLoop.h"

#include "ScriptHost.h"
#include "ScriptRunner.h"
#include "runtime/GameClock.h"
#include "runtime/World.h"

namespace tg {

struct RunLoop::Impl {
    World& world;
    RunOptions options;
};

std::unique_ptr<ScriptHost> MakeHeadlessHost(World&) { return std::make_unique<ScriptHost>(); }

RunLoop::RunLoop(World& world, const RunOptions& options) : impl_(new Impl{world, options}) {}
RunLoop::~RunLoop() = default;

bool RunLoop::Open() {
    if (impl_->options.headless) return true;
    impl_->world.console().Engine("this build has no window; run with --headless");
    return false;
}

std::unique_ptr<ScriptHost> RunLoop::MakeHost() { return MakeHeadlessHost(impl_->world); }

int RunLoop::Run(ScriptRunner* runner) {
    World& world = impl_->world;
    auto stopped = [&] { return impl_->options.stop && *impl_->options.stop; };
    while (!stopped()) {
        if (runner) {
            const auto state = runner->Poll();
            if (state != ScriptRunner::State::Running) return runner->exitCode();
        }
        world.Advance(GameClock::kFixedStep);
    }
    return 0;
}

}  // namespace tg

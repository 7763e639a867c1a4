#pragma once

#include <string_view>

namespace tg {

// Milestones of the program's start-up, for whoever profiles the launch: with the environment variable
// TACOGOL_STARTUP_TRACE set, each mark writes one line "[tacogol] startup +MS NAME" to standard error,
// in milliseconds since the first mark (the program's entry; that line also tells how long the process
// had run before it, to the kernel's clock tick). Without it a mark costs one test of a flag.
class StartupTrace {
  public:
    static bool Enabled();
    static void Mark(std::string_view name);
};

}  // namespace tg

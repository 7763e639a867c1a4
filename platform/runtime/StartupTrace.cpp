/*
 * Writes start-up milestones to standard error when the trace variable is present in the
 * environment. Mark checks Enabled first, then prints the time since the first mark; that first
 * line adds the process age, which ProcessAgeMs derives from the kernel's start tick and the boot
 * clock.
 */
#include "StartupTrace.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace tg {

namespace {

// How long this process has run, in milliseconds, to the kernel's clock tick (field 22 of
// /proc/self/stat is its start in ticks since boot); negative when it cannot be read.
double ProcessAgeMs() {
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name before this point stands in parentheses and may itself hold spaces or ')',
    // so only the last ')' is a reliable place to start counting. Skipping it and the space makes
    // the next word field 3.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i != 22) continue;
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        const double started = std::atof(field.c_str()) / double(sysconf(_SC_CLK_TCK));
        return (double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started) * 1e3;
    }
    return -1.0;
}

}  // namespace

bool StartupTrace::Enabled() {
    static const bool enabled = std::getenv("TACOGOL_STARTUP_TRACE") != nullptr;
    return enabled;
}

void StartupTrace::Mark(std::string_view name) {
    if (!Enabled()) return;
    using Clock = std::chrono::steady_clock;
    // Fixed by the first enabled call, so that mark reads about +0.0.
    static const Clock::time_point first = Clock::now();
    static bool started = false;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
    if (!started) {
        started = true;
        std::fprintf(stderr, "[tacogol] startup +%.1f %.*s (the process had run %.0f ms)\n", ms,
                     int(name.size()), name.data(), ProcessAgeMs());
    } else {
        std::fprintf(stderr, "[tacogol] startup +%.1f %.*s\n", ms, int(name.size()), name.data());
    }
    std::fflush(stderr);
}

}  // namespace tg

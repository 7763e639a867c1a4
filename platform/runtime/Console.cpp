/*
 * Fans each line out to the in-memory record, the watchers and standard error; game lines also go
 * to the transcript, which engine lines never reach. The searches read only recorded game lines,
 * so they find nothing unless recording was on when the line was written.
 */
#include "Console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tg {
namespace {

// The transcript file named by TACOGOL_CONSOLE_TRANSCRIPT, opened on the first line; null without it.
std::FILE* Transcript() {
    // The environment is read once per process, so later changes have no effect. An unset or empty
    // path, or a file that fails to open, leaves the transcript off.
    static std::FILE* file = [] {
        const char* path = std::getenv("TACOGOL_CONSOLE_TRANSCRIPT");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    return file;
}

}  // namespace

void Console::Log(std::string_view line) {
    if (recording_) lines_.emplace_back(line);
    Tell(line);
    if (std::FILE* t = Transcript()) {
        static std::mutex mutex;  // worlds of different threads share the file
        std::lock_guard lock(mutex);
        std::fprintf(t, "%.3f\t%.*s\n", clock_ ? clock_() : 0.0, int(line.size()), line.data());
        std::fflush(t);
    }
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void Console::Engine(std::string_view line) {
    if (recording_) engineLines_.emplace_back(line);
    Tell(line);
    if (echo_) std::fprintf(stderr, "[tacogol] %.*s\n", int(line.size()), line.data());
}

int Console::AddWatcher(Watcher watcher) {
    watchers_.emplace_back(nextWatcher_, std::move(watcher));
    return nextWatcher_++;
}

void Console::RemoveWatcher(int id) {
    std::erase_if(watchers_, [id](const auto& w) { return w.first == id; });
}

void Console::Tell(std::string_view line) const {
    if (watchers_.empty()) return;
    // Because of the copy, a watcher removed during this round still hears the current line, and
    // one added starts with the next.
    const auto now = watchers_;  // a watcher may add or remove watchers
    for (const auto& w : now) w.second(line);
}

bool Console::Contains(std::string_view line) const {
    return Count(line) > 0;
}

size_t Console::Count(std::string_view line) const {
    // Compares whole lines, not parts of them.
    return size_t(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace tg

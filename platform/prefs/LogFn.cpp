#include "LogFn.h"

#include <unistd.h>

#include <string>

namespace tg {

void LogToStderr(std::string_view line) {
    std::string text;
    text.reserve(line.size() + 12);
    text.append("[tacogol] ").append(line).push_back('\n');
    // One write() so lines from different threads do not interleave; a failed write to stderr is ignored.
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
}

void EmitLog(const LogFn& log, std::string_view line) {
    try {
        if (log) {
            log(line);
        } else {
            LogToStderr(line);
        }
    } catch (...) {
    }
}

}  // namespace tg

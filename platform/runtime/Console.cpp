#include "Console.h"

#include <algorithm>
#include <cstdio>

namespace tg {

void Console::Log(std::string_view line) {
    if (recording_) lines_.emplace_back(line);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void Console::Engine(std::string_view line) {
    if (recording_) engineLines_.emplace_back(line);
    if (echo_) std::fprintf(stderr, "[tacogol] %.*s\n", int(line.size()), line.data());
}

bool Console::Contains(std::string_view line) const { return Count(line) > 0; }

size_t Console::Count(std::string_view line) const {
    return size_t(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace tg

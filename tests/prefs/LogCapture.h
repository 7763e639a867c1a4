// Collects the lines a module logs, for checking how many were written and what they name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "LogFn.h"

namespace tg::test {

class LogCapture {
  public:
    LogFn Fn() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
    // True when some line holds `text`.
    bool Mentions(std::string_view text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Every line, for failure messages.
    std::string All() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;
};

}  // namespace tg::test

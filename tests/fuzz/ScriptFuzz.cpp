// Arbitrary bytes as an automation script: parsing never crashes, and what it returns keeps the parser's
// promises (an error names its line and leaves no commands; every accepted number is finite and every
// wait within a day).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tg::ParsedScript s = tg::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!s.ok()) {
        if (s.error.rfind("line ", 0) != 0 || !s.commands.empty()) __builtin_trap();
        return 0;
    }
    int lastLine = 0;
    for (const tg::ScriptCommand& c : s.commands) {
        if (c.line <= lastLine) __builtin_trap();
        lastLine = c.line;
        for (double v : c.numbers)
            if (!std::isfinite(v)) __builtin_trap();
        if (c.op == tg::ScriptOp::Wait &&
            (c.numbers.size() != 1 || c.numbers[0] < 0 || c.numbers[0] > tg::kMaxWaitSeconds))
            __builtin_trap();
    }
    return 0;
}

// Logging hook of the platform modules. Each call is one line, without a trailing newline. The engine wires
// it to its console; an empty LogFn means "write to stderr" (LogToStderr).
#pragma once

#include <functional>
#include <string_view>

namespace tg {

using LogFn = std::function<void(std::string_view)>;

// Writes "[tacogol] <line>\n" to stderr in one write.
void LogToStderr(std::string_view line);

// Passes the line to `log`, or to stderr when it is empty. A sink that throws is ignored: a failing
// log must not take the game down.
void EmitLog(const LogFn& log, std::string_view line);

}  // namespace tg

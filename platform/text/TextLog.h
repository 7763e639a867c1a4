// Where the text module reports its one-line diagnostics (a missing font, a failed render). The default
// writes to standard error with the engine prefix "[tacogol] ". Lines never contain the text itself.
#pragma once

#include <functional>
#include <string_view>

namespace tg {

// The same alias is declared by other engine modules; identical alias declarations are allowed.
using LogFn = std::function<void(std::string_view)>;

}  // namespace tg

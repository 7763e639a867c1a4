// Where the audio module reports its one-line diagnostics. The default writes to standard error with the
// engine prefix "[tacogol] ".
#pragma once

#include <functional>
#include <string_view>

namespace tg {

// The same alias is declared by other engine modules; identical alias declarations are allowed.
using LogFn = std::function<void(std::string_view)>;

}  // namespace tg

// Outcome of an automation action on a widget: ok, or why the action did not have its effect.
#pragma once

#include <string>
#include <utility>

namespace tg {

struct AutomationResult {
    bool ok = true;
    std::string error;

    static AutomationResult Ok() { return {}; }
    static AutomationResult Fail(std::string why) { return {false, std::move(why)}; }
};

}  // namespace tg

// The automation state dump: the scene index, the game clock, every object of the scene (name, tag,
// active, world position, and what each component adds), every widget's state, and the sections the
// game adds (the match state).
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace tg {

class World;

nlohmann::json DumpState(const World& world);

}  // namespace tg

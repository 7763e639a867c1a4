// The test card's scene: the pitch with its markings, cushions, goals with nets, corner flags, fifteen
// player balls (seven striped), the football, the cue, a stadium around it, the sun and two cameras.
#pragma once

namespace tg {
class World;
}

namespace testcard {

enum class View { Top, Match3D };

// Builds the scene; the camera of `view` is active, the other one inactive.
void BuildScene(tg::World& world, View view, int stadium);

}  // namespace testcard

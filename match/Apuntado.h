// The drag-to-aim geometry that every offline mode's drag control uses: where the main camera's ray
// through the on-screen handle meets the table, the cue turned toward a point and levelled, and a ball
// being placed put on the table under the handle, and the cue put away after a strike.
#pragma once

#include <string>

#include "runtime/Math.h"

namespace tg {
class AudioSource;
class GameObject;
class World;
}  // namespace tg

namespace apuntado {

// The point of the table under the handle as seen by `camara` (an object with a Camera), if any.
bool PuntoBajoHandler(tg::World& world, const tg::GameObject* camara, const tg::GameObject* handler,
                      tg::Vec3& hit);
// Turns the cue to look at `objetivo` (when given) and levels it: rotation (0, yaw, 90) in degrees.
void ApuntarPalo(tg::GameObject& palo, const tg::Vec3* objetivo);
// Moves a ball being placed to `hit` on the table (height 0).
void PonerEnMesa(tg::GameObject& bola, tg::Vec3 hit);
// Just after a strike: the cue's visible part (its first child) is hidden, the tock `golpe` plays on
// `audio`, and the aim arrow and the football's marker move out of view. Missing pieces are skipped.
void TrasGolpe(tg::GameObject* palo, tg::AudioSource* audio, const std::string& golpe, tg::GameObject* flecha,
               tg::GameObject* indicador);

}  // namespace apuntado

// The drag-to-aim geometry that every offline mode's drag control uses: where the main camera's ray
// through the on-screen handle meets the table, the cue turned toward a point and levelled, and a ball
// being placed put on the table under the handle.
#pragma once

#include "runtime/Math.h"

namespace tg {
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

}  // namespace apuntado

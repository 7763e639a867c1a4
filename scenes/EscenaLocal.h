// Scene 3: the local two-player match.
#pragma once

namespace tg {
class World;
}

inline constexpr int kEscenaLocal = 3;

// Registers scene 3 and the local ball template "BolaEntrenamiento".
void RegistrarEscenaLocal(tg::World& world);

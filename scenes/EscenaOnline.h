// Scene 1: the online match.
#pragma once

namespace tg {
class World;
}

inline constexpr int kEscenaOnline = 1;

// Registers scene 1 and the online ball template "Bola".
void RegistrarEscenaOnline(tg::World& world);

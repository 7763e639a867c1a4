// Scene 2: the single-player match against the computer.
#pragma once

#include <vector>

#include "runtime/Math.h"

namespace tg {
class World;
}

inline constexpr int kEscenaUnJugador = 2;

// The computer's three placement layouts (world points on its half, +x), seven points each.
const std::vector<tg::Vec3>& LayoutBot(int indice);

// Registers scene 2 and its ball template "BolaUnJugador".
void RegistrarEscenaUnJugador(tg::World& world);

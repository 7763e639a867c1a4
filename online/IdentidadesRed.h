// The network identities fixed in the scenes, the same on both clients of an online match: the
// game-controller object (kept across scene loads) and, in the online match, the match controller,
// the two sides and the football. Player balls get theirs from the room service, which hands them out
// from kFirstObjectId up, so these never meet a ball's.
#pragma once

#include <cstdint>

namespace red {

inline constexpr int32_t kControladorJuego = 1;
inline constexpr int32_t kControladorPartido = 2;
inline constexpr int32_t kPlayer1 = 3;
inline constexpr int32_t kPlayer2 = 4;
inline constexpr int32_t kBolaFutbol = 5;

// The template every player ball of the online match is made from, on the creator and on the copies.
inline constexpr const char* kPlantillaBola = "Bola";

}  // namespace red

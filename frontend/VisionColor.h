// Whether two colours of the sides would look alike to a player with one of the common colour-vision
// deficiencies: each colour is seen as full protanopia, deuteranopia and tritanopia show it (the
// simulation matrices of Machado, Oliveira and Fernandes, 2009, on linear RGB), and a pair is confusable
// when, for one of them, the two are nearer than kDistanciaConfundible in CIELAB (CIE76).
#pragma once

#include "runtime/Math.h"

inline constexpr float kDistanciaConfundible = 25.f;

bool ColoresConfundibles(tg::Color a, tg::Color b);

/*
 * Passes both colours through three simulated deficiencies and stops at the first that brings them
 * too close. Each colour goes from sRGB to linear light, through a matrix, then to CIELAB, where
 * the straight-line distance is measured. Alpha plays no part.
 */
#include "VisionColor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Rgb = std::array<float, 3>;
using Matriz = std::array<Rgb, 3>;

// Each row of these matrices sums to about 1, so white and greys come out unchanged.
constexpr Matriz kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                              {0.114503f, 0.786281f, 0.099216f},
                              {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matriz kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                {0.280085f, 0.672501f, 0.047413f},
                                {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matriz kTritanopia{{{1.255528f, -0.076749f, -0.178779f},
                              {-0.078411f, 0.930809f, 0.147602f},
                              {0.004733f, 0.691367f, 0.303900f}}};

float Lineal(float c) {
    c = std::clamp(c, 0.f, 1.f);
    // Undoes the sRGB curve, as the matrices need linear light: 0.5 becomes about 0.214.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Rgb Simular(const Rgb& lineal, const Matriz& m) {
    Rgb out{};
    // Negative coefficients can leave the range: pure green under protanopia gives blue -0.048,
    // held at 0.
    for (size_t i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * lineal[0] + m[i][1] * lineal[1] + m[i][2] * lineal[2], 0.f, 1.f);
    return out;
}

// Linear sRGB to CIELAB (D65).
Rgb Lab(const Rgb& c) {
    const float x = (0.4124f * c[0] + 0.3576f * c[1] + 0.1805f * c[2]) / 0.95047f;
    const float y = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
    const float z = (0.0193f * c[0] + 0.1192f * c[1] + 0.9505f * c[2]) / 1.08883f;
    // The straight branch covers dark values; black gives 16/116, which makes its lightness 0.
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
    return {116.f * f(y) - 16.f, 500.f * (f(x) - f(y)), 200.f * (f(y) - f(z))};
}

float Distancia(const Rgb& a, const Rgb& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

bool ColoresConfundibles(tg::Color a, tg::Color b) {
    const Rgb la{Lineal(a.r), Lineal(a.g), Lineal(a.b)};
    const Rgb lb{Lineal(b.r), Lineal(b.g), Lineal(b.b)};
    // The comparison is strict, so a pair exactly 25 apart is not confusable.
    for (const Matriz* m : {&kProtanopia, &kDeuteranopia, &kTritanopia})
        if (Distancia(Lab(Simular(la, *m)), Lab(Simular(lb, *m))) < kDistanciaConfundible) return true;
    return false;
}

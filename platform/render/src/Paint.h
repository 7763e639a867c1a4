// Small drawing helpers shared by the texture and picture makers: a repeatable hash, tileable value
// noise, smooth steps and colour mixing on 8-bit RGBA pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/PixelImage.h"

namespace tg::paint {

struct Rgba {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;  // [0, 1]
};

inline Rgba Hex(uint32_t rgb, float a = 1.f) {
    return {float((rgb >> 16) & 255u) / 255.f, float((rgb >> 8) & 255u) / 255.f, float(rgb & 255u) / 255.f,
            a};
}

inline float Clamp01(float x) {
    return std::clamp(x, 0.f, 1.f);
}

inline float Smooth(float e0, float e1, float x) {
    if (e0 == e1) return x < e0 ? 0.f : 1.f;
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline Rgba Scale(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

inline uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

inline uint32_t Hash2(int x, int y, uint32_t seed) {
    return Hash(uint32_t(x) * 0x9e3779b1u ^ Hash(uint32_t(y) + seed * 0x85ebca6bu));
}

// Uniform in [0, 1).
inline float Rand(int x, int y, uint32_t seed) {
    return float(Hash2(x, y, seed) >> 8) / 16777216.f;
}

// Value noise with a lattice that repeats every `period` cells, so textures tile without seams.
inline float Noise(float x, float y, int period, uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) {
        const int pi = ((i % period) + period) % period, pj = ((j % period) + period) % period;
        return Rand(pi, pj, seed);
    };
    const float sx = fx * fx * (3.f - 2.f * fx), sy = fy * fy * (3.f - 2.f * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Sum of octaves of Noise at (u, v) in [0, 1) texture space, tiling over the unit square; in [0, 1].
inline float Fbm(float u, float v, int basePeriod, int octaves, uint32_t seed) {
    float sum = 0.f, amp = 0.5f, norm = 0.f;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(u * float(period), v * float(period), period, seed + uint32_t(o) * 101u);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    return sum / norm;
}

inline void Put(PixelImage& img, int x, int y, Rgba c) {
    uint8_t* p = img.At(x, y);
    p[0] = uint8_t(std::lround(Clamp01(c.r) * 255.f));
    p[1] = uint8_t(std::lround(Clamp01(c.g) * 255.f));
    p[2] = uint8_t(std::lround(Clamp01(c.b) * 255.f));
    p[3] = uint8_t(std::lround(Clamp01(c.a) * 255.f));
}

inline Rgba Get(const PixelImage& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// Alpha-blends `c` (with coverage `k` times its alpha) over the pixel.
inline void Blend(PixelImage& img, int x, int y, Rgba c, float k) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    const float a = Clamp01(c.a * k);
    if (a <= 0.f) return;
    Rgba d = Get(img, x, y);
    const float outA = a + d.a * (1.f - a);
    Rgba o;
    if (outA > 0.f) {
        o.r = (c.r * a + d.r * d.a * (1.f - a)) / outA;
        o.g = (c.g * a + d.g * d.a * (1.f - a)) / outA;
        o.b = (c.b * a + d.b * d.a * (1.f - a)) / outA;
    }
    o.a = outA;
    Put(img, x, y, o);
}

// Signed distance to a rounded box centred at (cx, cy) with half size (hx, hy) and corner radius r.
inline float RoundBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::abs(px - cx) - hx + r, qy = std::abs(py - cy) - hy + r;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Coverage of a shape from its signed distance in pixels (negative inside), antialiased over a pixel.
inline float Cover(float d) {
    return Clamp01(0.5f - d);
}

}  // namespace tg::paint

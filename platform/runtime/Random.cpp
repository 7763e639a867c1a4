/*
 * Expands one 64-bit seed into four state words and steps them once per draw, so the order of
 * calls decides which caller gets which number.
 */
#include "Random.h"

namespace tg {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        const uint64_t v = SplitMix(x);
        s_[i] = uint32_t(v);
        s_[i + 1] = uint32_t(v >> 32);
    }
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    // An empty range returns without a draw, so the sequence doesn't move on.
    if (maxExclusive <= min) return min;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Scales the draw to the span: in Range(0, 6) a draw of 0x80000000 gives 3.
    return int(int64_t(min) + int64_t((uint64_t(NextU32()) * span) >> 32));
}

float Random::Value() {
    return float(NextU32() >> 8) * (1.f / 16777216.f);
}

float Random::Range(float min, float max) {
    // The divisor is 2^24 - 1, so the largest draw reaches max.
    return min + (max - min) * (float(NextU32() >> 8) * (1.f / 16777215.f));
}

}  // namespace tg

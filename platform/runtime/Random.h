// The game's one random source: a small, fast generator (xoshiro128**) whose sequence depends only on
// its seed, so a match replayed with the same --seed draws the same numbers on every machine.
#pragma once

#include <cstdint>

namespace tg {

class Random {
  public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint32_t NextU32();
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform float in [0, 1).
    float Value();

  private:
    uint64_t seed_ = 0;
    uint32_t s_[4]{};
};

}  // namespace tg

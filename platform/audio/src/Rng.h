// A tiny deterministic noise source for sound synthesis (xorshift32): the same seed gives the same clip on
// every machine. Not the game's gameplay random source.
#pragma once

#include <cstdint>

namespace tg::audiodetail {

class Rng {
  public:
    explicit Rng(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Signed() { return Unit() * 2.0f - 1.0f; }                     // [-1, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

  private:
    uint32_t state_;
};

}  // namespace tg::audiodetail

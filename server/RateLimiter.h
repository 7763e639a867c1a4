// A token bucket: `rate` messages a second on average, with bursts of up to `burst`.
#pragma once

#include <algorithm>

namespace tg::server {

class RateLimiter {
  public:
    RateLimiter() = default;
    RateLimiter(double rate, double burst, double now)
        : rate_(rate), burst_(burst), tokens_(burst), last_(now) {}

    // Takes one token; false when the bucket is empty (the message is over the limit).
    bool Take(double now) {
        if (now > last_) {
            tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
            last_ = now;
        }
        if (tokens_ < 1.0) return false;
        tokens_ -= 1.0;
        return true;
    }

  private:
    double rate_ = 0.0;
    double burst_ = 0.0;
    double tokens_ = 0.0;
    double last_ = 0.0;
};

}  // namespace tg::server

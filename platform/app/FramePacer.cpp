#include "FramePacer.h"

#include <algorithm>

namespace tg {

namespace {

// While the swap is trusted, drawn frames are still kept this far apart (in display periods).
constexpr double kLooseCap = 0.8;
// An interval between two drawn frames below this share of the period shows a swap that did not wait.
constexpr double kTooFast = 0.9;

}  // namespace

FramePacer::FramePacer(double refreshRate, bool vsync)
    : period_(1.0 / (refreshRate > 0.0 ? refreshRate : kDefaultRate)), swapPaces_(vsync) {}

double FramePacer::NextStart(double start, double now, bool drawn) {
    if (drawn) {
        if (swapPaces_ && lastWasDrawn_) {
            fast_ += now - lastDrawn_ < kTooFast * period_ ? 1 : 0;
            if (++sampled_ == kSample) {
                if (fast_ * 2 > kSample) swapPaces_ = false;
                sampled_ = fast_ = 0;
            }
        }
        lastDrawn_ = now;
    }
    lastWasDrawn_ = drawn;
    const double gap = drawn && swapPaces_ ? kLooseCap * period_ : period_;
    return std::max(now, start + gap);
}

bool FramePacer::StillRedrawDue(double now) const {
    return lastDrawn_ < 0.0 || now - lastDrawn_ >= kStillRedrawSeconds;
}

}  // namespace tg

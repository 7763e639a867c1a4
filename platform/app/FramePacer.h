// When the window's next frame may start. A frame that was drawn and swapped with the display's vertical
// sync is paced by the swap itself; otherwise (no vertical sync, or a frame left undrawn because it
// showed nothing new) the next frame starts one display period after this one started, so the game
// never runs faster than the display shows (60 frames a second when the display does not tell).
//
// A platform can agree to vertical sync and still not wait for it (a virtual display): the pacer sees
// drawn frames following each other faster than the display's period and from then on caps them itself.
// Until it has seen that, frames that claim vertical sync are held to a looser cap a little above the
// display rate, so a swap that does wait is never pushed past its vertical blank.
//
// Pure timing on seconds of one clock; the run loop sleeps until NextStart.
#pragma once

namespace tg {

class FramePacer {
  public:
    static constexpr double kDefaultRate = 60.0;
    // A still picture is drawn again at least this often (a safety net for a lost window picture).
    static constexpr double kStillRedrawSeconds = 0.5;

    // `refreshRate` in frames a second (0 or less: unknown); `vsync`: the swap was set to wait for it.
    FramePacer(double refreshRate, bool vsync);

    // Called once a frame's work is done: it began at `start`, it is now `now`, and `drawn` tells
    // whether it was drawn and swapped. Returns when the next frame may begin (`now` or later).
    double NextStart(double start, double now, bool drawn);
    // True when a frame with nothing new to show should be drawn anyway at `now`.
    bool StillRedrawDue(double now) const;

    double period() const { return period_; }
    // The swap is trusted to pace drawn frames.
    bool swapPaces() const { return swapPaces_; }

  private:
    static constexpr int kSample = 30;  // consecutive drawn frames judged together

    double period_;
    bool swapPaces_;
    double lastDrawn_ = -1.0;  // when the last drawn frame ended, -1 before the first
    bool lastWasDrawn_ = false;
    int sampled_ = 0;  // intervals between consecutive drawn frames in this sample
    int fast_ = 0;     // those shorter than the display period allows
};

}  // namespace tg

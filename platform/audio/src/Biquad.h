// Second-order IIR filter with the usual audio-cookbook designs (low-pass, high-pass, band-pass with 0 dB
// peak). Transposed direct form II, float state.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tg::audiodetail {

class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad() = default;
    Biquad(Kind kind, double frequency, double q, double sampleRate) {
        Design(kind, frequency, q, sampleRate);
    }

    void Design(Kind kind, double frequency, double q, double sampleRate) {
        // The frequency is capped at 0.45 of the sample rate, below the Nyquist limit: at 48000 Hz
        // a request for 30000 is designed as 21600.
        const double w = 2.0 * std::numbers::pi * std::min(frequency, sampleRate * 0.45) / sampleRate;
        // q must not be zero, because it divides here.
        const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
            case Kind::LowPass:
                b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
                break;
            case Kind::HighPass:
                b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
                break;
            case Kind::BandPass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
        }
        const double a0 = 1 + alpha;
        // Dividing by a0 saves Process a division. The history in z1_ and z2_ is left alone, so a
        // redesign continues from the current signal.
        b0_ = float(b0 / a0), b1_ = float(b1 / a0), b2_ = float(b2 / a0);
        a1_ = float(-2 * cw / a0), a2_ = float((1 - alpha) / a0);
    }

    float Process(float x) {
        const float y = b0_ * x + z1_;
        // z1_ must be updated before z2_, because it needs the previous sample's z2_.
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    // These defaults pass the input through unchanged.
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

}  // namespace tg::audiodetail

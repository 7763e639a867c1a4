#include "audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "src/Biquad.h"
#include "src/Rng.h"

namespace tg {

using audiodetail::Biquad;
using audiodetail::Rng;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
using Kind = Biquad::Kind;

// Sine from a table with linear interpolation (error below 1e-6): the whistles and voices evaluate
// millions of sines at start-up, and this keeps making every clip to a few milliseconds.
class SineTable {
  public:
    SineTable() {
        for (size_t i = 0; i <= kSize; ++i) table_[i] = float(std::sin(kTwoPi * double(i) / double(kSize)));
    }
    // Sine of `turns` full cycles (any real value).
    float operator()(double turns) const {
        const double x = (turns - std::floor(turns)) * double(kSize);
        const size_t i = std::min(size_t(x), kSize - 1);
        const float f = float(x - double(i));
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

  private:
    static constexpr size_t kSize = 4096;
    std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

double Smoothstep(double a, double b, double x) {
    if (x <= a) return 0.0;
    if (x >= b) return 1.0;
    const double t = (x - a) / (b - a);
    return t * t * (3.0 - 2.0 * t);
}

// Adds an exponentially decaying sine (one vibration mode of a struck object) starting at `start` s.
void AddMode(std::vector<float>& out, double rate, double freq, double amp, double tau, double start = 0.0) {
    const size_t first = size_t(start * rate);
    const double w = kTwoPi * freq / rate;
    const double c = std::cos(w), s = std::sin(w);
    const double decay = std::exp(-1.0 / (tau * rate));
    double re = 1.0, im = 0.0, env = amp;
    for (size_t i = first; i < out.size() && env > 1e-6; ++i) {
        out[i] += float(im * env);
        const double nre = re * c - im * s;
        im = re * s + im * c;
        re = nre;
        env *= decay;
    }
}

// Adds filtered noise with an exponential decay starting at `start` s.
void AddNoiseBurst(std::vector<float>& out, double rate, Rng& rng, Biquad filter, double amp, double tau,
                   double start = 0.0) {
    const size_t first = size_t(start * rate);
    const double decay = std::exp(-1.0 / (tau * rate));
    double env = amp;
    for (size_t i = first; i < out.size() && env > 1e-6; ++i) {
        out[i] += float(filter.Process(rng.Signed()) * env);
        env *= decay;
    }
}

// Removes DC, normalises to `peak` and applies raised-cosine fades so the clip starts and ends at zero.
AudioClip Finish(std::vector<float> s, double rate, float peak, double fadeInMs, double fadeOutMs) {
    if (s.empty()) return {};
    float x1 = 0.0f, y1 = 0.0f;
    for (float& v : s) {  // one-pole DC blocker (corner about 40 Hz at 48 kHz)
        const float y = v - x1 + 0.995f * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
    const size_t fadeIn = std::min(s.size() / 2, size_t(fadeInMs * 1e-3 * rate) + 1);
    const size_t fadeOut = std::min(s.size() / 2, size_t(fadeOutMs * 1e-3 * rate) + 1);
    for (size_t i = 0; i < fadeIn; ++i)
        s[i] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fadeIn)));
    for (size_t i = 0; i < fadeOut; ++i)
        s[s.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fadeOut)));
    float max = 0.0f;
    for (float v : s) max = std::max(max, std::fabs(v));
    if (max > 0.0f) {
        const float gain = peak / max;
        for (float& v : s) v *= gain;
    }
    return AudioClip::FromFloat(std::move(s), 1, int(rate));
}

// Band-limited sawtooth (polyBLEP): the raw glottal buzz of a voice in the crowd.
class Saw {
  public:
    float Next(double dt) {  // dt: frequency / sample rate
        double v = 2.0 * phase_ - 1.0;
        v -= Blep(phase_, dt);
        phase_ += dt;
        if (phase_ >= 1.0) phase_ -= 1.0;
        return float(v);
    }
    void SetPhase(double p) { phase_ = p; }

  private:
    static double Blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    double phase_ = 0.0;
};

struct Blast {
    double start;     // s
    double duration;  // s
};

// A pea whistle: a tone near `pitch` whose frequency and loudness flutter at ~25-30 Hz as the pea spins in
// the chamber, with an onset that starts slightly flat, a touch of harmonics and breath noise.
std::vector<float> Whistle(double rate, uint32_t seed, double pitch, std::initializer_list<Blast> blasts) {
    double total = 0.0;
    for (const Blast& b : blasts) total = std::max(total, b.start + b.duration);
    std::vector<float> out(size_t((total + 0.02) * rate), 0.0f);
    Rng rng(seed);
    for (const Blast& b : blasts) {
        Biquad breath(Kind::BandPass, pitch, 3.0, rate);
        Biquad hiss(Kind::HighPass, 5000.0, 0.7, rate);
        const size_t first = size_t(b.start * rate);
        const size_t count = size_t(b.duration * rate);
        const double attack = 0.025, release = 0.06;
        const double wobble = rng.Range(0.0f, 6.0f);
        const SineTable& sine = Sine();
        double phase = rng.Unit(), trillPhase = 0.0;  // in turns
        double trillRate = 27.0, env = 0.0;
        double onset = 0.06;  // the blast starts 6% flat and settles within ~30 ms
        const double onsetDecay = std::exp(-1.0 / (0.03 * rate));
        const double invRate = 1.0 / rate;
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            if ((i & 15) == 0) {  // slow controls: trill rate drift and the blast's envelope
                const double t = double(i) / rate;
                trillRate = 27.0 + 3.0 * std::sin(kTwoPi * 0.8 * t + wobble);
                env = Smoothstep(0.0, attack, t) * (1.0 - Smoothstep(b.duration - release, b.duration, t));
            }
            trillPhase += trillRate * invRate;
            if (trillPhase >= 1.0) trillPhase -= 1.0;
            const double trill = sine(trillPhase);
            const double freq = pitch * (1.0 - onset) * (1.0 + 0.05 * trill);
            onset *= onsetDecay;
            phase += freq * invRate;
            if (phase >= 1.0) phase -= 1.0;
            // Loudness flutters with the pea too, a little behind the pitch.
            const double am = 1.0 - 0.35 * (0.5 + 0.5 * sine(trillPhase + 0.1));
            const double tone = sine(phase) + 0.12 * sine(2.0 * phase) + 0.03 * sine(3.0 * phase);
            const double noise = 0.12 * breath.Process(rng.Signed()) + 0.015 * hiss.Process(rng.Signed());
            out[first + i] += float(env * (0.8 * am * tone + noise));
        }
    }
    return out;
}

}  // namespace

ClipSynth::ClipSynth(int sampleRate) : rate_(std::clamp(sampleRate, 8000, 192000)) {}

AudioClip ClipSynth::ChoqueBola() const {
    const double r = rate_;
    std::vector<float> s(size_t(0.09 * r), 0.0f);
    Rng rng(101);
    AddMode(s, r, 3150, 1.0, 0.009);
    AddMode(s, r, 4920, 0.6, 0.006);
    AddMode(s, r, 6870, 0.35, 0.004);
    AddMode(s, r, 8800, 0.2, 0.003);
    AddNoiseBurst(s, r, rng, Biquad(Kind::HighPass, 2000, 0.7, r), 0.9, 0.0012);
    return Finish(std::move(s), r, 0.85f, 0.3, 8.0);
}

AudioClip ClipSynth::ChoqueBorde() const {
    const double r = rate_;
    std::vector<float> s(size_t(0.22 * r), 0.0f);
    Rng rng(202);
    // A padded rail: low body modes that sag in pitch as the rubber gives, and a muffled slap.
    const double modes[][3] = {{95, 1.0, 0.045}, {180, 0.7, 0.03}, {340, 0.35, 0.018}, {720, 0.12, 0.01}};
    for (const auto& m : modes) {
        double phase = 0.0, env = m[1];
        const double decay = std::exp(-1.0 / (m[2] * r));
        for (size_t i = 0; i < s.size() && env > 1e-6; ++i) {
            const double t = double(i) / r;
            phase += kTwoPi * m[0] * (1.0 + 0.15 * std::exp(-t / 0.01)) / r;
            s[i] += float(std::sin(phase) * env);
            env *= decay;
        }
    }
    AddNoiseBurst(s, r, rng, Biquad(Kind::LowPass, 900, 0.7, r), 0.8, 0.012);
    return Finish(std::move(s), r, 0.8f, 2.0, 20.0);
}

AudioClip ClipSynth::ChoquePalo() const {
    const double r = rate_;
    std::vector<float> s(size_t(0.9 * r), 0.0f);
    Rng rng(303);
    // Modes of a struck metal tube (free-bar ratios), the fundamental doubled slightly out of tune so the
    // ring beats; higher modes die first.
    const double f0 = 1480.0;
    AddMode(s, r, f0, 1.0, 0.32);
    AddMode(s, r, f0 * 1.003, 0.4, 0.30);
    AddMode(s, r, f0 * 2.756, 0.55, 0.18);
    AddMode(s, r, f0 * 5.404, 0.3, 0.09);
    AddMode(s, r, f0 * 8.933, 0.15, 0.05);
    AddNoiseBurst(s, r, rng, Biquad(Kind::HighPass, 3000, 0.7, r), 0.6, 0.001);
    return Finish(std::move(s), r, 0.8f, 0.5, 60.0);
}

AudioClip ClipSynth::Taco() const {
    const double r = rate_;
    std::vector<float> s(size_t(0.12 * r), 0.0f);
    Rng rng(404);
    // Leather tip on a resin ball: a short woody knock with a soft attack.
    AddMode(s, r, 1250, 1.0, 0.012);
    AddMode(s, r, 2300, 0.45, 0.007);
    AddMode(s, r, 520, 0.5, 0.02);
    AddNoiseBurst(s, r, rng, Biquad(Kind::BandPass, 1800, 1.0, r), 1.2, 0.003);
    return Finish(std::move(s), r, 0.8f, 1.0, 15.0);
}

AudioClip ClipSynth::Gol() const {
    const double r = rate_;
    const double duration = 3.4;
    const size_t n = size_t(duration * r);
    std::vector<float> s(n, 0.0f);
    Rng rng(505);

    // The crowd: noise through a bank of vowel-like bands, murmuring (slow random loudness), swelling
    // over the first second, holding, then dying away.
    Biquad bands[] = {Biquad(Kind::BandPass, 450, 0.8, r), Biquad(Kind::BandPass, 1100, 1.0, r),
                      Biquad(Kind::BandPass, 2500, 1.2, r)};
    const float bandGain[] = {1.0f, 0.8f, 0.4f};
    Biquad murmur(Kind::LowPass, 4.0, 0.7, r / 16.0);  // runs once every 16 samples
    float gain = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        if ((i & 15) == 0) {
            const double t = double(i) / r;
            const double swell =
                (0.25 + 0.75 * Smoothstep(0.0, 0.9, t)) * (1.0 - Smoothstep(2.3, duration, t));
            gain = float(swell) * std::clamp(1.0f + 6.0f * murmur.Process(rng.Signed()), 0.3f, 1.7f);
        }
        const float w = rng.Signed();
        float v = 0.0f;
        for (int b = 0; b < 3; ++b) v += bandGain[b] * bands[b].Process(w);
        s[i] = gain * v;
    }

    // The cheer: a dozen voices shouting an open vowel, each rising in pitch as it starts, with vibrato.
    constexpr int kVoices = 12;
    std::vector<float> voices(n, 0.0f);
    for (int k = 0; k < kVoices; ++k) {
        const double f0 = rng.Range(190.0f, 420.0f);
        const double start = rng.Range(0.1f, 0.45f);
        const double end = rng.Range(2.2f, 2.9f);
        const double vibRate = rng.Range(4.5f, 6.5f), vibPhase = rng.Range(0.0f, 6.28f);
        const double level = rng.Range(0.5f, 1.0f);
        Saw saw;
        saw.SetPhase(rng.Unit());
        double dt = f0 / r, env = 0.0;
        for (size_t i = size_t(start * r); i < size_t(end * r) && i < n; ++i) {
            const double t = double(i) / r;
            if ((i & 15) == 0) {  // pitch and loudness move slowly: update every 16 samples
                dt = f0 / r * (1.0 + 0.12 * Smoothstep(start, start + 0.5, t)) *
                     (1.0 + 0.015 * std::sin(kTwoPi * vibRate * t + vibPhase));
                env = level * Smoothstep(start, start + 0.15, t) * (1.0 - Smoothstep(end - 0.35, end, t));
            }
            voices[i] += float(env) * saw.Next(dt);
        }
    }
    Biquad formants[] = {Biquad(Kind::BandPass, 750, 4.0, r), Biquad(Kind::BandPass, 1200, 5.0, r),
                         Biquad(Kind::BandPass, 2600, 6.0, r)};
    const float formantGain[] = {1.0f, 0.6f, 0.25f};
    double crowdEnergy = 0.0, cheerEnergy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        float v = 0.0f;
        for (int b = 0; b < 3; ++b) v += formantGain[b] * formants[b].Process(voices[i]);
        voices[i] = v;
        crowdEnergy += double(s[i]) * s[i];
        cheerEnergy += double(v) * v;
    }
    // The cheer sits just under the roar, whatever the filters did to its level.
    const float cheerGain = cheerEnergy > 0.0 ? float(0.8 * std::sqrt(crowdEnergy / cheerEnergy)) : 0.0f;
    for (size_t i = 0; i < n; ++i) s[i] += cheerGain * voices[i];
    return Finish(std::move(s), r, 0.8f, 40.0, 80.0);
}

AudioClip ClipSynth::PitidoFalta() const {
    return Finish(Whistle(rate_, 606, 2950.0, {{0.0, 0.45}}), rate_, 0.75f, 5.0, 20.0);
}

AudioClip ClipSynth::PitidoInicial() const {
    return Finish(Whistle(rate_, 707, 3050.0, {{0.0, 1.3}}), rate_, 0.75f, 5.0, 20.0);
}

AudioClip ClipSynth::PitidoFinal() const {
    return Finish(Whistle(rate_, 808, 3000.0, {{0.0, 0.32}, {0.5, 0.32}, {1.0, 1.25}}), rate_, 0.75f, 5.0,
                  20.0);
}

AudioClip ClipSynth::Click() const {
    const double r = rate_;
    std::vector<float> s(size_t(0.03 * r), 0.0f);
    Rng rng(909);
    AddMode(s, r, 1900, 1.0, 0.0025);
    AddMode(s, r, 3700, 0.35, 0.0012);
    AddNoiseBurst(s, r, rng, Biquad(Kind::HighPass, 3000, 0.7, r), 0.3, 0.0006);
    return Finish(std::move(s), r, 0.5f, 0.15, 5.0);
}

AudioClip ClipSynth::Moneda() const {
    const double r = rate_;
    std::vector<float> ring(size_t(1.2 * r), 0.0f);
    Rng rng(1010);
    // A flicked coin rings with the modes of a thin disc; as it spins in the air the ring swells and fades
    // with its rotation.
    AddMode(ring, r, 3950, 1.0, 0.45);
    AddMode(ring, r, 6120, 0.7, 0.32);
    AddMode(ring, r, 8340, 0.45, 0.22);
    AddMode(ring, r, 10870, 0.3, 0.15);
    for (size_t i = 0; i < ring.size(); ++i) {
        const double t = double(i) / r;
        ring[i] *= float(1.0 - 0.6 * (0.5 + 0.5 * std::cos(kTwoPi * 9.0 * t)));
    }
    AddNoiseBurst(ring, r, rng, Biquad(Kind::BandPass, 6000, 1.0, r), 0.5, 0.001);
    return Finish(std::move(ring), r, 0.6f, 0.3, 60.0);
}

std::span<const std::string_view> ClipSynth::Names() {
    static constexpr std::array<std::string_view, 10> kNames = {
        "ChoqueBola",  "ChoqueBorde",   "ChoquePalo",  "Taco",  "Gol",
        "PitidoFalta", "PitidoInicial", "PitidoFinal", "Click", "Moneda"};
    return kNames;
}

AudioClip ClipSynth::Make(std::string_view name) const {
    if (name == "ChoqueBola") return ChoqueBola();
    if (name == "ChoqueBorde") return ChoqueBorde();
    if (name == "ChoquePalo") return ChoquePalo();
    if (name == "Taco") return Taco();
    if (name == "Gol") return Gol();
    if (name == "PitidoFalta") return PitidoFalta();
    if (name == "PitidoInicial") return PitidoInicial();
    if (name == "PitidoFinal") return PitidoFinal();
    if (name == "Click") return Click();
    if (name == "Moneda") return Moneda();
    return {};
}

}  // namespace tg

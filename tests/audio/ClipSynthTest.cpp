/*
 * Measures the synthesised sounds instead of comparing them with recordings. The tests share one
 * 48 kHz bank; helpers reduce a clip to a loudness envelope, the envelope to separate bursts, or a
 * stretch of samples to a frequency. The expectations are ranges and ratios, so a sound may be
 * retuned as long as it keeps its length, level and character. The last test also writes the clips
 * to disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/ClipSynth.h"
#include "audio/SoundBank.h"

namespace tg {
namespace {

// Built on first use and kept for the whole run, so the synthesis is paid for once; it is const,
// so no test can change what another one hears.
const SoundBank& Bank() {
    static const SoundBank bank(48000);
    return bank;
}

// A range past the end is cut to the clip, and an empty range gives 0. NaN does not show up here,
// since std::max(m, NaN) keeps m; NamedClipTest checks for it separately.
float MaxAbs(std::span<const float> s, size_t begin, size_t end) {
    float m = 0.0f;
    for (size_t i = begin; i < end && i < s.size(); ++i) m = std::max(m, std::fabs(s[i]));
    return m;
}

// Loudness envelope in 5 ms windows (RMS).
std::vector<float> Envelope(const AudioClip& clip, double window = 0.005) {
    const size_t w = size_t(window * clip.sampleRate());
    std::vector<float> env;
    const auto s = clip.samples();
    // Only full windows count: at 48 kHz the default is 240 samples, and a shorter tail is
    // dropped. A clip shorter than one window gives an empty envelope.
    for (size_t i = 0; i + w <= s.size(); i += w) {
        double sum = 0.0;
        for (size_t k = i; k < i + w; ++k) sum += double(s[k]) * s[k];
        env.push_back(float(std::sqrt(sum / double(w))));
    }
    return env;
}

// Stretches where the envelope is above a fraction of its peak: (start, length) in windows.
std::vector<std::pair<size_t, size_t>> Bursts(const std::vector<float>& env, float fraction) {
    // The envelope must not be empty, because max_element would then return end(), which cannot be
    // dereferenced.
    const float peak = *std::max_element(env.begin(), env.end());
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < env.size();) {
        // Example: {0, 1, 1, 0, 1} with fraction 0.5 gives (1, 2) and (4, 1).
        if (env[i] < peak * fraction) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < env.size() && env[j] >= peak * fraction) ++j;
        out.emplace_back(i, j - i);
        i = j;
    }
    return out;
}

// Frequency from rising zero crossings in [begin, end).
double ZeroCrossingHz(const AudioClip& clip, size_t begin, size_t end) {
    const auto s = clip.samples();
    int crossings = 0;
    for (size_t i = begin + 1; i < end && i < s.size(); ++i) crossings += s[i - 1] < 0.0f && s[i] >= 0.0f;
    // One rising crossing is one cycle. The divisor is the length asked for, not the part found in
    // the clip, so a range running past the end reads low.
    return double(crossings) * clip.sampleRate() / double(end - begin);
}

struct ClipExpectation {
    std::string_view name;
    double minSeconds;
    double maxSeconds;
};

class NamedClipTest : public ::testing::TestWithParam<ClipExpectation> {};

TEST_P(NamedClipTest, ExistsAndIsCleanlyShaped) {
    const ClipExpectation& e = GetParam();
    // Get answers an unknown name with an empty clip, so Has is asked first to tell a missing name
    // from an empty sound.
    ASSERT_TRUE(Bank().Has(e.name));
    const AudioClip& clip = Bank().Get(e.name);
    ASSERT_FALSE(clip.empty());
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.sampleRate(), 48000);
    EXPECT_GE(clip.seconds(), e.minSeconds);
    EXPECT_LE(clip.seconds(), e.maxSeconds);
    const auto s = clip.samples();
    const float peak = clip.Peak();
    // AudioClip limits samples to 1, so a peak of exactly 1 could be a sound that was cut off;
    // staying below shows that it was not.
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    // Starts and ends in silence: no click at either end.
    EXPECT_LT(std::fabs(s.front()), 1e-3f);
    EXPECT_LT(std::fabs(s.back()), 1e-3f);
    // 48 samples are one millisecond at the bank's 48 kHz.
    const size_t ms = 48;
    EXPECT_LT(MaxAbs(s, 0, 2), 0.02f);
    EXPECT_LT(MaxAbs(s, s.size() - ms, s.size()), 0.05f * peak);
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
}

// The numbers are the shortest and longest length allowed, in seconds. The lambda uses the sound's
// name as the test's name, where GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sounds, NamedClipTest,
    ::testing::Values(ClipExpectation{"ChoqueBola", 0.03, 0.2}, ClipExpectation{"ChoqueBorde", 0.1, 0.4},
                      ClipExpectation{"ChoquePalo", 0.4, 1.5}, ClipExpectation{"Taco", 0.05, 0.25},
                      ClipExpectation{"Gol", 2.0, 5.0}, ClipExpectation{"PitidoFalta", 0.3, 0.8},
                      ClipExpectation{"PitidoInicial", 0.9, 2.0}, ClipExpectation{"PitidoFinal", 1.8, 3.5},
                      ClipExpectation{"Click", 0.01, 0.08}, ClipExpectation{"Moneda", 0.5, 1.6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipSynthTest, EveryNameIsInTheBank) {
    EXPECT_EQ(Bank().size(), ClipSynth::Names().size());
    for (std::string_view name : ClipSynth::Names()) EXPECT_TRUE(Bank().Has(name)) << name;
    EXPECT_TRUE(Bank().Get("NoSuchSound").empty());
    EXPECT_TRUE(ClipSynth().Make("NoSuchSound").empty());
}

// The second bank is synthesised afresh, so noise that differed from run to run would show up
// here. The sizes are asserted first because std::equal reads as many samples from b as a has.
TEST(ClipSynthTest, IsDeterministic) {
    const SoundBank again(48000);
    for (std::string_view name : ClipSynth::Names()) {
        const auto a = Bank().Get(name).samples();
        const auto b = again.Get(name).samples();
        ASSERT_EQ(a.size(), b.size()) << name;
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin())) << name;
    }
}

TEST(ClipSynthTest, FollowsTheSampleRate) {
    const ClipSynth synth(44100);
    const AudioClip clip = synth.PitidoInicial();
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_NEAR(clip.seconds(), Bank().Get("PitidoInicial").seconds(), 0.01);
}

// A pea whistle sits near 3 kHz and its pitch flutters (frequency modulation by the pea).
TEST(ClipSynthTest, WhistlesArePeaWhistles) {
    for (std::string_view name : {"PitidoFalta", "PitidoInicial", "PitidoFinal"}) {
        SCOPED_TRACE(name);
        const AudioClip& clip = Bank().Get(name);
        // 0.08 s to 0.28 s skips the attack and still fits in the shortest whistle, which lasts at
        // least 0.3 s.
        const size_t start = size_t(0.08 * 48000), end = size_t(0.28 * 48000);
        const double hz = ZeroCrossingHz(clip, start, end);
        EXPECT_GT(hz, 2500.0);
        EXPECT_LT(hz, 3500.0);
        double lo = 1e9, hi = 0.0;
        for (size_t w = start; w + 480 <= end; w += 480) {  // 10 ms windows
            const double f = ZeroCrossingHz(clip, w, w + 480);
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
        // In a 480-sample window one crossing is worth 100 Hz, so the readings are multiples of
        // 100 and this asks for a difference of at least two crossings.
        EXPECT_GT(hi - lo, 100.0);
    }
}

TEST(ClipSynthTest, WhistleShapes) {
    struct Case {
        std::string_view name;
        size_t bursts;
    };
    for (const Case c : {Case{"PitidoFalta", 1}, Case{"PitidoInicial", 1}, Case{"PitidoFinal", 3}}) {
        SCOPED_TRACE(c.name);
        const auto bursts = Bursts(Envelope(Bank().Get(c.name)), 0.1f);
        ASSERT_EQ(bursts.size(), c.bursts);
        if (c.bursts == 3) {
            EXPECT_GT(bursts[2].second, 2 * bursts[0].second);  // the last one is long
            EXPECT_GT(bursts[2].second, 2 * bursts[1].second);
        }
    }
    const double shortOne = Bank().Get("PitidoFalta").seconds();
    const double longOne = Bank().Get("PitidoInicial").seconds();
    EXPECT_GT(longOne, 2.0 * shortOne);
}

// The goal roar swells: quiet at the start, loudest well after it, fading at the end.
TEST(ClipSynthTest, GoalSwells) {
    // Windows of 0.1 s make the indexes tenths of a second: a loudest index above 5 puts the peak
    // at 0.6 s or later, and env[1] covers 0.1 s to 0.2 s.
    const std::vector<float> env = Envelope(Bank().Get("Gol"), 0.1);
    ASSERT_GT(env.size(), 20u);
    const size_t loudest = size_t(std::max_element(env.begin(), env.end()) - env.begin());
    EXPECT_GT(loudest, 5u);
    EXPECT_LT(env[1], 0.6f * env[loudest]);
    EXPECT_LT(env.back(), 0.3f * env[loudest]);
}

// Impacts: the ball click is short and bright, the rail thud low, the post rings long.
TEST(ClipSynthTest, ImpactsHaveTheirCharacter) {
    auto decayTime = [](const AudioClip& clip) {  // time until the envelope stays under 5% of its peak
        const std::vector<float> env = Envelope(clip, 0.002);
        const float peak = *std::max_element(env.begin(), env.end());
        // Keeps the last loud window, not the first quiet one, so a sound that dips and rises
        // again is measured to its real end.
        size_t last = 0;
        for (size_t i = 0; i < env.size(); ++i)
            if (env[i] > 0.05f * peak) last = i;
        return double(last) * 0.002;
    };
    const AudioClip& bola = Bank().Get("ChoqueBola");
    const AudioClip& borde = Bank().Get("ChoqueBorde");
    const AudioClip& palo = Bank().Get("ChoquePalo");
    EXPECT_LT(decayTime(bola), 0.05);
    EXPECT_GT(decayTime(palo), 0.3);
    EXPECT_GT(ZeroCrossingHz(bola, 0, bola.frames() / 3), 1500.0);
    EXPECT_LT(ZeroCrossingHz(borde, 0, borde.frames() / 2), 600.0);
    EXPECT_GT(ZeroCrossingHz(palo, 4800, 24000), 1000.0);
}

// Writes every clip to /tmp/tacogol-sounds as 16-bit WAV (for listening elsewhere) and prints its
// length and peak.
TEST(ClipSynthTest, WritesWavFiles) {
    namespace fs = std::filesystem;
    // The folder follows the system's temporary directory, which on POSIX can be moved with
    // TMPDIR, so it is not bound to /tmp.
    const fs::path dir = fs::temp_directory_path() / "tacogol-sounds";
    std::error_code ec;
    fs::create_directories(dir, ec);
    ASSERT_FALSE(ec);
    for (std::string_view name : ClipSynth::Names()) {
        const AudioClip& clip = Bank().Get(name);
        const fs::path path = dir / (std::string(name) + ".wav");
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const uint32_t frames = uint32_t(clip.frames()), rate = uint32_t(clip.sampleRate());
        const uint32_t dataBytes = frames * 2;
        auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
        auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
        // The RIFF size leaves out its own first 8 bytes: of the 44-byte header 36 remain, plus
        // the samples. The integers go out in the machine's byte order, which matches WAV on
        // little-endian machines.
        std::fwrite("RIFF", 1, 4, f), u32(36 + dataBytes), std::fwrite("WAVEfmt ", 1, 8, f);
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        std::fwrite("data", 1, 4, f), u32(dataBytes);
        // Scaling by 32767 keeps +1 inside int16_t; the cast to unsigned leaves the bits of
        // negative samples unchanged.
        for (float s : clip.samples()) u16(uint16_t(int16_t(std::lround(s * 32767.0f))));
        // Closing flushes the buffered samples, so it has to come before the file size is checked.
        std::fclose(f);
        EXPECT_EQ(fs::file_size(path), 44u + dataBytes);
        std::printf("%-14.*s %6.3f s  peak %.3f\n", int(name.size()), name.data(), clip.seconds(),
                    clip.Peak());
    }
}

}  // namespace
}  // namespace tg

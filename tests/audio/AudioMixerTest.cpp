/*
 * Drives the mixer by hand: Play hands it clips, and Mix is called block by block, as an audio
 * callback would. Constant clips make the expected output plain arithmetic on sample value,
 * volume, pan and master volume. Each Mix continues where the previous one stopped, so the order
 * and size of the blocks matter. The last test runs Play and Mix on two threads at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "audio/AudioMixer.h"

namespace tg {
namespace {

AudioClip Constant(float value, size_t frames, int channels = 1, int rate = 48000) {
    return AudioClip::FromFloat(std::vector<float>(frames * size_t(channels), value), channels, rate);
}

// The result is interleaved, so with a stereo mixer frame f has its left sample at 2 * f and its
// right one at 2 * f + 1. The call also moves the playing voices on by that many frames.
std::vector<float> MixFrames(AudioMixer& mixer, size_t frames) {
    std::vector<float> out(frames * size_t(mixer.channels()), 123.0f);  // garbage that Mix must overwrite
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixerTest, SilenceWithoutVoices) {
    AudioMixer mixer;
    for (float v : MixFrames(mixer, 64)) EXPECT_EQ(v, 0.0f);
}

TEST(AudioMixerTest, MixesTwoVoicesByAddition) {
    AudioMixer mixer;
    mixer.Play(Constant(0.25f, 1000), 1.0f);
    mixer.Play(Constant(0.5f, 1000), 1.0f);
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    const std::vector<float> out = MixFrames(mixer, 100);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST(AudioMixerTest, ScalesByVolume) {
    struct Case {
        float volume;
        float expected;
    };
    // Volumes are held to 0..1: 2.0 sounds the same as 1.0, -1.0 is silent, and NaN counts as 0
    // instead of spreading into the mix.
    const Case cases[] = {{1.0f, 0.5f}, {0.5f, 0.25f}, {0.0f, 0.0f},
                          {2.0f, 0.5f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        AudioMixer mixer;
        mixer.Play(Constant(0.5f, 100), c.volume);
        const std::vector<float> out = MixFrames(mixer, 10);
        EXPECT_FLOAT_EQ(out[0], c.expected) << "volume " << c.volume;
        EXPECT_FLOAT_EQ(out[1], c.expected) << "volume " << c.volume;
    }
}

TEST(AudioMixerTest, MasterVolumeScalesTheMix) {
    AudioMixer mixer;
    mixer.SetMasterVolume(0.5f);
    mixer.Play(Constant(0.8f, 100), 1.0f);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 4)[0], 0.4f);
}

TEST(AudioMixerTest, ClipsTheSumToUnitRange) {
    AudioMixer mixer;
    for (int i = 0; i < 3; ++i) mixer.Play(Constant(0.6f, 100), 1.0f);
    // 3 * 0.6 - 3 * 0.9 = -0.9. The first three voices alone reach 1.8, so limiting the sum before
    // every voice is added would give another result.
    for (int i = 0; i < 3; ++i) mixer.Play(Constant(-0.9f, 50), 1.0f);  // sum -0.9 while both play
    const std::vector<float> first = MixFrames(mixer, 50);
    for (float v : first) EXPECT_FLOAT_EQ(v, -0.9f);
    AudioMixer loud;
    for (int i = 0; i < 3; ++i) loud.Play(Constant(0.6f, 100), 1.0f);
    for (float v : MixFrames(loud, 50)) EXPECT_EQ(v, 1.0f);
    AudioMixer quiet;
    for (int i = 0; i < 3; ++i) quiet.Play(Constant(-0.6f, 100), 1.0f);
    for (float v : MixFrames(quiet, 50)) EXPECT_EQ(v, -1.0f);
}

TEST(AudioMixerTest, FinishedVoiceIsRemoved) {
    AudioMixer mixer;
    mixer.Play(Constant(0.5f, 100), 1.0f);
    const std::vector<float> a = MixFrames(mixer, 64);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    const std::vector<float> b = MixFrames(mixer, 64);  // frames 64..127: the clip ends at 100
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    // The second block starts at clip frame 64, so the clip's last frame, 99, is at index 35 and
    // silence starts at 36.
    EXPECT_FLOAT_EQ(b[2 * 35], 0.5f);
    for (size_t f = 36; f < 64; ++f) EXPECT_EQ(b[2 * f], 0.0f) << f;
    for (float v : MixFrames(mixer, 64)) EXPECT_EQ(v, 0.0f);
}

TEST(AudioMixerTest, ClipOutlivesTheCallersCopy) {
    AudioMixer mixer;
    {
        // The caller's clip is destroyed before the first Mix, so the voice must keep the samples
        // alive by itself.
        AudioClip clip = Constant(0.3f, 1000);
        mixer.Play(clip, 1.0f);
    }
    EXPECT_FLOAT_EQ(MixFrames(mixer, 8)[0], 0.3f);
}

TEST(AudioMixerTest, PansAndKeepsStereo) {
    AudioMixer mixer;
    // Hard left leaves the left side at the clip's own 0.5 and does not boost it, while the right
    // side is fully muted.
    mixer.Play(Constant(0.5f, 100), 1.0f, -1.0f);  // hard left
    std::vector<float> out = MixFrames(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);

    AudioMixer stereo;
    stereo.Play(AudioClip::FromFloat({0.2f, -0.4f, 0.2f, -0.4f, 0.2f, -0.4f}, 2, 48000), 1.0f);
    out = MixFrames(stereo, 2);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[1], -0.4f);

    AudioMixer mono(48000, 1);  // a stereo clip into a mono output is averaged
    mono.Play(AudioClip::FromFloat({0.2f, -0.4f, 0.2f, -0.4f}, 2, 48000), 1.0f);
    EXPECT_FLOAT_EQ(MixFrames(mono, 1)[0], -0.1f);
}

TEST(AudioMixerTest, ResamplesToTheOutputRate) {
    AudioMixer mixer(48000, 2);
    mixer.Play(Constant(0.5f, 44100, 1, 44100), 1.0f);  // one second at 44.1 kHz
    size_t nonZero = 0;
    // 50 blocks of 1024 frames are 51200, enough room for the expected 48000; the loop ends early
    // once the voice has finished.
    for (int block = 0; block < 50 && mixer.VoiceCount() > 0; ++block) {
        const std::vector<float> out = MixFrames(mixer, 1024);
        for (size_t f = 0; f < 1024; ++f) nonZero += out[2 * f] != 0.0f;
    }
    EXPECT_NEAR(double(nonZero), 48000.0, 2.0);  // still one second

    // A ramp comes out interpolated, not stepped.
    AudioMixer ramp(48000, 1);
    std::vector<float> up(100);
    for (size_t i = 0; i < up.size(); ++i) up[i] = float(i) / 100.0f;
    // Each output frame moves half a source frame: output 1 lies between 0 and 0.01, giving 0.005,
    // and output 2 falls on the source's 0.01.
    ramp.Play(AudioClip::FromFloat(up, 1, 24000), 1.0f);  // half rate: every other output is a midpoint
    const std::vector<float> out = MixFrames(ramp, 6);
    EXPECT_FLOAT_EQ(out[1], 0.005f);
    EXPECT_FLOAT_EQ(out[2], 0.01f);
}

TEST(AudioMixerTest, OldestVoiceMakesWayAtTheLimit) {
    // The third argument is the voice limit, 2 here. The 0.1 voice has already been mixed when the
    // other two arrive, and it is the one to go: 0.2 + 0.4 = 0.6.
    AudioMixer mixer(48000, 2, 2);
    mixer.Play(Constant(0.1f, 1000), 1.0f);
    MixFrames(mixer, 8);
    mixer.Play(Constant(0.2f, 1000), 1.0f);
    mixer.Play(Constant(0.4f, 1000), 1.0f);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 8)[0], 0.6f);  // 0.1 was dropped
    EXPECT_EQ(mixer.VoiceCount(), 2u);
}

TEST(AudioMixerTest, StopAllSilencesEverything) {
    AudioMixer mixer;
    mixer.Play(Constant(0.5f, 1000), 1.0f);
    // One voice has been mixed and the next has not when StopAll is called, so both kinds must be
    // silenced.
    MixFrames(mixer, 8);
    mixer.Play(Constant(0.5f, 1000), 1.0f);
    mixer.StopAll();
    for (float v : MixFrames(mixer, 8)) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixerTest, EmptyClipAndNullBufferAreIgnored) {
    AudioMixer mixer;
    mixer.Play(AudioClip{}, 1.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    mixer.Mix(nullptr, 128);
}

// Game thread plays while the audio thread mixes (meaningful under the sanitizers).
TEST(AudioMixerTest, PlayAndMixOnDifferentThreads) {
    AudioMixer mixer(48000, 2, 8);
    const AudioClip clip = Constant(0.01f, 300);
    std::thread audio([&] {
        std::vector<float> out(2 * 256);
        for (int i = 0; i < 2000; ++i) {
            mixer.Mix(out.data(), 256);
            for (float v : out) ASSERT_LE(std::fabs(v), 1.0f);
        }
    });
    for (int i = 0; i < 2000; ++i) mixer.Play(clip, 0.5f, float(i % 3) - 1.0f);
    audio.join();
    mixer.Collect();
    // The bound is twice the limit of 8 given above, so the count may stand over the limit after
    // the last Play.
    EXPECT_LE(mixer.VoiceCount(), 16u);
}

}  // namespace
}  // namespace tg

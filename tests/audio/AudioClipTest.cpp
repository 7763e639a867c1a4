/*
 * Builds clips from float and 16-bit samples and checks what comes out: the format, the frame
 * count and the cleaned-up sample values. A bad format yields an empty clip instead of an error,
 * so callers test empty(). Copying a clip copies a reference to the samples, not the samples.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "audio/AudioClip.h"

namespace tg {
namespace {

TEST(AudioClipTest, RejectsUnsupportedFormats) {
    struct Case {
        int channels;
        int rate;
        bool valid;
    };
    // The four samples fill whole frames for one channel or two, so only the format can make a
    // clip empty.
    const Case cases[] = {{1, 48000, true}, {2, 44100, true},   {0, 48000, false},  {3, 48000, false},
                          {1, 0, false},    {1, -44100, false}, {2, 1000000, false}};
    for (const Case& c : cases) {
        const AudioClip clip = AudioClip::FromFloat({0.1f, 0.2f, 0.3f, 0.4f}, c.channels, c.rate);
        EXPECT_EQ(!clip.empty(), c.valid) << c.channels << " ch " << c.rate << " Hz";
    }
}

TEST(AudioClipTest, ConvertsInt16AndKeepsFormat) {
    // The scale is 1/32768: -32768 and 16384 give exactly -1 and 0.5, while 32767 gives 0.99997,
    // hence the tolerance on the first sample.
    const std::vector<int16_t> pcm = {32767, -32768, 0, 16384};
    const AudioClip clip = AudioClip::FromInt16(pcm, 2, 44100);
    ASSERT_FALSE(clip.empty());
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_EQ(clip.frames(), 2u);
    EXPECT_NEAR(clip.samples()[0], 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(clip.samples()[1], -1.0f);
    EXPECT_FLOAT_EQ(clip.samples()[3], 0.5f);
    EXPECT_NEAR(clip.seconds(), 2.0 / 44100.0, 1e-9);
}

TEST(AudioClipTest, SanitisesSamples) {
    const AudioClip clip =
        AudioClip::FromFloat({std::numeric_limits<float>::quiet_NaN(), 3.0f, -7.0f, 0.25f, 0.5f}, 2, 48000);
    ASSERT_EQ(clip.frames(), 2u);  // the odd fifth sample is dropped
    EXPECT_EQ(clip.samples()[0], 0.0f);
    EXPECT_EQ(clip.samples()[1], 1.0f);
    EXPECT_EQ(clip.samples()[2], -1.0f);
    EXPECT_EQ(clip.Peak(), 1.0f);
}

TEST(AudioClipTest, CopiesShareSamples) {
    const AudioClip a = AudioClip::FromFloat(std::vector<float>(480, 0.1f), 1, 48000);
    const AudioClip b = a;
    EXPECT_EQ(a.samples().data(), b.samples().data());
    EXPECT_EQ(a.shared().use_count(), 2);
}

}  // namespace
}  // namespace tg

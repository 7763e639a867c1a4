/*
 * Builds immutable clips from raw samples; both factories end in FromFloat, which checks the
 * format, cleans the values and then shares the data as const.
 */
#include "audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace tg {

namespace {
bool ValidFormat(int channels, int sampleRate) {
    return (channels == 1 || channels == 2) && sampleRate >= 8000 && sampleRate <= 192000;
}
}  // namespace

AudioClip AudioClip::FromFloat(std::vector<float> interleaved, int channels, int sampleRate) {
    AudioClip clip;
    if (!ValidFormat(channels, sampleRate)) return clip;
    // Cuts to whole frames: 5 stereo samples become 4, so later reads of a left and right pair
    // stay in range.
    interleaved.resize(interleaved.size() - interleaved.size() % size_t(channels));
    for (float& s : interleaved) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    auto data = std::make_shared<Data>();
    data->samples = std::move(interleaved);
    data->channels = channels;
    data->sampleRate = sampleRate;
    clip.data_ = std::move(data);
    return clip;
}

AudioClip AudioClip::FromInt16(std::span<const int16_t> interleaved, int channels, int sampleRate) {
    std::vector<float> samples(interleaved.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (size_t i = 0; i < interleaved.size(); ++i) samples[i] = float(interleaved[i]) / 32768.0f;
    return FromFloat(std::move(samples), channels, sampleRate);
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace tg

// A sound in memory: PCM samples, mono or stereo, interleaved, stored as float in [-1, 1]. Copies share
// the samples (shared ownership), so a clip handed to the mixer stays alive while it plays even if the
// game drops its own copy. Immutable once made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tg {

class AudioClip {
  public:
    AudioClip() = default;  // empty: plays nothing

    // Channels must be 1 or 2 and the rate 8000..192000 Hz (44100 and 48000 are the usual ones);
    // otherwise the clip is empty. Values are clamped to [-1, 1]; NaN becomes 0. A trailing partial frame
    // is dropped.
    static AudioClip FromFloat(std::vector<float> interleaved, int channels, int sampleRate);
    static AudioClip FromInt16(std::span<const int16_t> interleaved, int channels, int sampleRate);

    bool empty() const { return data_ == nullptr || data_->samples.empty(); }
    int channels() const { return data_ ? data_->channels : 0; }
    int sampleRate() const { return data_ ? data_->sampleRate : 0; }
    size_t frames() const { return data_ ? data_->samples.size() / size_t(data_->channels) : 0; }
    double seconds() const { return empty() ? 0.0 : double(frames()) / double(sampleRate()); }
    std::span<const float> samples() const {
        return data_ ? std::span<const float>(data_->samples) : std::span<const float>();
    }
    float Peak() const;  // largest absolute sample

    struct Data {
        std::vector<float> samples;
        int channels = 1;
        int sampleRate = 48000;
    };
    // The shared samples (the mixer keeps this while the clip plays).
    const std::shared_ptr<const Data>& shared() const { return data_; }

  private:
    std::shared_ptr<const Data> data_;
};

}  // namespace tg

/*
 * Resamples, pans and sums the playing voices into one output buffer. A voice moves from pending_
 * to active_ at the start of Mix and to retired_ when it ends, is stopped or is pushed out by
 * newer ones; Play or Collect then frees it. The mutex covers these hand-overs but not the mixing
 * loop, so the game thread waits briefly at most.
 */
#include "audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace tg {

namespace {
float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

AudioMixer::AudioMixer(int sampleRate, int channels, size_t maxVoices)
    : sampleRate_(std::clamp(sampleRate, 8000, 192000)),
      channels_(channels == 1 ? 1 : 2),
      maxVoices_(std::max<size_t>(maxVoices, 1)) {
    active_.reserve(maxVoices_ + 8);
}

void AudioMixer::Play(const AudioClip& clip, float volume, float pan) {
    const float gain = Clamp01(volume);
    // A clip that would not be heard takes no voice, but finished ones are still freed.
    if (clip.empty() || gain <= 0.0f) {
        Collect();
        return;
    }
    pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    Voice v;
    v.clip = clip.shared();
    // A 44100 Hz clip on a 48000 Hz output advances 0.91875 clip frames per output frame.
    v.step = double(clip.sampleRate()) / double(sampleRate_);
    // Balance law: the centre keeps full level on both sides; panning attenuates the far side.
    v.gainLeft = gain * std::min(1.0f, 1.0f - pan);
    // With volume 1 and pan 0.5 the left gain is 0.5 and the right gain 1.
    v.gainRight = gain * std::min(1.0f, 1.0f + pan);
    std::vector<Voice> finished;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(v));
        // Never let the queue grow without bound when nothing mixes (a stalled device).
        if (pending_.size() > maxVoices_) pending_.erase(pending_.begin());
        finished.swap(retired_);
    }
}  // `finished` (and the clips only it still owned) is freed here, on the game thread

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    stopRequested_ = true;
}

void AudioMixer::SetMasterVolume(float volume) {
    master_.store(Clamp01(volume));
}

void AudioMixer::Collect() {
    // Declared before the lock, so it is destroyed after the unlock and clip memory is freed
    // without holding up the audio thread.
    std::vector<Voice> finished;
    std::lock_guard lock(mutex_);
    finished.swap(retired_);
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    // The active count is stored at the end of Mix, so stopped voices still count until the next
    // Mix is done.
    return pending_.size() + activeCount_.load();
}

void AudioMixer::Mix(float* out, size_t frames) {
    if (out == nullptr) return;
    const size_t total = frames * size_t(channels_);
    std::fill(out, out + total, 0.0f);

    {
        std::lock_guard lock(mutex_);
        // The stop is handled before pending voices join, so a sound played after StopAll survives
        // it.
        if (stopRequested_) {
            for (Voice& v : active_) retired_.push_back(std::move(v));
            active_.clear();
            stopRequested_ = false;
        }
        for (Voice& v : pending_) active_.push_back(std::move(v));
        pending_.clear();
        // Over the limit: the oldest voices make way.
        if (active_.size() > maxVoices_) {
            const size_t drop = active_.size() - maxVoices_;
            for (size_t i = 0; i < drop; ++i) retired_.push_back(std::move(active_[i]));
            active_.erase(active_.begin(), active_.begin() + long(drop));
        }
    }

    bool anyFinished = false;
    for (Voice& v : active_) {
        const AudioClip::Data& clip = *v.clip;
        const size_t clipFrames = clip.samples.size() / size_t(clip.channels);
        const float* s = clip.samples.data();
        const bool stereo = clip.channels == 2;
        for (size_t f = 0; f < frames; ++f) {
            const size_t i = size_t(v.position);
            if (i >= clipFrames) break;
            // Fraction between two clip frames: position 2.25 blends three quarters of frame 2
            // with one quarter of frame 3. Past the last frame the blend goes towards zero.
            const float t = float(v.position - double(i));
            float left, right;
            if (stereo) {
                const float l0 = s[2 * i], r0 = s[2 * i + 1];
                const float l1 = i + 1 < clipFrames ? s[2 * i + 2] : 0.0f;
                const float r1 = i + 1 < clipFrames ? s[2 * i + 3] : 0.0f;
                left = l0 + (l1 - l0) * t;
                right = r0 + (r1 - r0) * t;
            } else {
                const float m0 = s[i];
                const float m1 = i + 1 < clipFrames ? s[i + 1] : 0.0f;
                left = right = m0 + (m1 - m0) * t;
            }
            if (channels_ == 2) {
                out[2 * f] += left * v.gainLeft;
                out[2 * f + 1] += right * v.gainRight;
            } else {
                out[f] += 0.5f * (left * v.gainLeft + right * v.gainRight);
            }
            v.position += v.step;
        }
        if (size_t(v.position) >= clipFrames) anyFinished = true;
    }

    const float master = master_.load();
    // Overlapping voices can sum beyond full scale, so the limit comes after the master volume.
    for (size_t k = 0; k < total; ++k) out[k] = std::clamp(out[k] * master, -1.0f, 1.0f);

    if (anyFinished) {
        std::lock_guard lock(mutex_);
        auto done = [](const Voice& v) {
            return size_t(v.position) >= v.clip->samples.size() / size_t(v.clip->channels);
        };
        // Moving a voice out leaves its clip pointer null, which is the mark the erase below looks
        // for.
        for (Voice& v : active_)
            if (done(v)) retired_.push_back(std::move(v));
        std::erase_if(active_, [](const Voice& v) { return v.clip == nullptr; });
    }
    activeCount_.store(active_.size());
}

}  // namespace tg

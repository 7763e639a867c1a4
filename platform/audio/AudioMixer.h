// Mixes playing clips into an interleaved float buffer. The game thread calls Play/StopAll; the audio
// thread calls Mix. They meet only at a short mutex-protected hand-over: new voices are queued by Play and
// picked up at the start of Mix; finished voices are handed back and freed on the game thread (next Play
// or Collect), so the audio thread never frees clip memory. No SDL here: tests call Mix directly.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/AudioClip.h"

namespace tg {

class AudioMixer {
  public:
    // Output format: sample rate in Hz and 1 or 2 channels. At most maxVoices play at once; a new voice
    // beyond that replaces the oldest.
    explicit AudioMixer(int sampleRate = 48000, int channels = 2, size_t maxVoices = 32);

    // Game thread. Volume is clamped to [0, 1] (NaN = 0); pan -1 = left, 0 = centre, 1 = right.
    void Play(const AudioClip& clip, float volume, float pan = 0.0f);
    void StopAll();
    void SetMasterVolume(float volume);  // [0, 1]
    // Frees the clips of voices that have finished (Play does this too).
    void Collect();

    // Audio thread: writes `frames` frames (frames * channels floats) to `out`, each in [-1, 1].
    void Mix(float* out, size_t frames);

    // Voices queued or playing.
    size_t VoiceCount() const;
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

  private:
    struct Voice {
        std::shared_ptr<const AudioClip::Data> clip;
        double position = 0.0;  // in clip frames
        double step = 1.0;      // clip frames per output frame (resampling)
        float gainLeft = 1.0f;
        float gainRight = 1.0f;
    };

    const int sampleRate_;
    const int channels_;
    const size_t maxVoices_;
    std::atomic<float> master_{1.0f};

    mutable std::mutex mutex_;    // guards the three members below
    std::vector<Voice> pending_;  // queued by Play
    std::vector<Voice> retired_;  // finished, to be freed on the game thread
    bool stopRequested_ = false;

    std::vector<Voice> active_;  // audio thread only
    std::atomic<size_t> activeCount_{0};
};

}  // namespace tg

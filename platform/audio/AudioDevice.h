// The game's sound output. Opens the SDL audio device the first time a sound is played (or on Open) and
// mixes in SDL's audio thread; game code never runs there. Without a device — CI, SDL_AUDIODRIVER=dummy,
// a failed open, or a device made in silent mode for --headless — it writes exactly one log line and
// every Play is a no-op. A silent device never touches SDL at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/AudioClip.h"
#include "audio/AudioLog.h"

namespace tg {

enum class AudioMode : uint8_t {
    Auto,    // open a device on demand; silent if there is none
    Silent,  // headless: never open a device
};

struct AudioDeviceOptions {
    AudioMode mode = AudioMode::Auto;
    LogFn log;               // default: standard error, prefixed "[tacogol] "
    int sampleRate = 48000;  // device rate requested; SDL converts if the hardware differs
    size_t maxVoices = 32;
};

class AudioDevice {
  public:
    explicit AudioDevice(AudioDeviceOptions options = {});
    ~AudioDevice();
    AudioDevice(AudioDevice&&) noexcept;
    AudioDevice& operator=(AudioDevice&&) noexcept;

    // A device that never opens SDL audio (for --headless runs and tests).
    static AudioDevice Silent(LogFn log = {});

    // Opens the device now instead of at the first Play. True when sound will be heard.
    bool Open();
    // Plays a clip once. Volume [0, 1], pan -1 (left) .. 1 (right). No-op when silent.
    void Play(const AudioClip& clip, float volume, float pan = 0.0f);
    void StopAll();
    void SetMasterVolume(float volume);

    // True once the device is known to be silent (silent mode, or opening failed).
    bool IsSilent() const;
    bool IsOpen() const;
    int SampleRate() const;
    size_t VoiceCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tg

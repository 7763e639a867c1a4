/*
 * Connects the mixer to an SDL output device that is opened on demand. Play calls Open, which
 * opens the device on the first call and afterwards just reports the state reached; the clip then
 * goes to the mixer, and SDL's audio thread pulls the mixed sound through Callback. The public
 * class forwards to Impl and accepts a null Impl, which is what a moved-from device holds.
 */
#include "audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/AudioMixer.h"

namespace tg {

namespace {

void DefaultLog(std::string_view line) {
    std::fprintf(stderr, "[tacogol] %.*s\n", int(line.size()), line.data());
}

// Closed leads to Open or Silent, and neither is left again, so a failed open is not retried and
// its log line is not repeated.
enum class State : uint8_t { Closed, Open, Silent };

}  // namespace

// Lives on the heap so that its address, which SDL keeps as callback data, stays the same when the
// AudioDevice is moved.
struct AudioDevice::Impl {
    explicit Impl(AudioDeviceOptions o)
        : options(std::move(o)),
          log(options.log ? options.log : LogFn(DefaultLog)),
          mixer(options.sampleRate, 2, options.maxVoices) {}

    ~Impl() {
        if (device != 0) SDL_CloseAudioDevice(device);  // stops the callback before the mixer goes
        if (sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void GoSilent(const std::string& why) {
        state = State::Silent;
        log("audio: " + why + "; sounds are not played");
    }

    static void Callback(void* user, Uint8* stream, int length) {
        auto* self = static_cast<Impl*>(user);
        // The length is in bytes and a stereo float frame takes 8, so a 4096-byte buffer holds 512
        // frames.
        const size_t frames = size_t(length > 0 ? length : 0) / (sizeof(float) * 2);
        self->mixer.Mix(reinterpret_cast<float*>(stream), frames);
    }

    bool Open() {
        if (state == State::Open) return true;
        if (state == State::Silent) return false;
        // Checked before any SDL call; the name matches in upper or lower case.
        if (const char* driver = std::getenv("SDL_AUDIODRIVER");
            driver != nullptr && strcasecmp(driver, "dummy") == 0) {
            GoSilent("dummy audio driver");
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            GoSilent(std::string("no audio system (") + SDL_GetError() + ")");
            return false;
        }
        sdlAudioInit = true;
        SDL_AudioSpec want{};
        // Takes the rate from the mixer, which has clamped the option to 8000..192000, so both
        // sides agree on the speed of playback.
        want.freq = mixer.sampleRate();
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 512;  // about 11 ms at 48 kHz
        want.callback = &Impl::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the hardware format
        if (device == 0) {
            // The SDL error text is read before the subsystem is shut down. Clearing the flag
            // afterwards keeps the destructor from shutting it down a second time.
            GoSilent(std::string("no audio device (") + SDL_GetError() + ")");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudioInit = false;
            return false;
        }
        state = State::Open;
        // SDL opens devices paused; this starts the callback.
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    AudioDeviceOptions options;
    LogFn log;
    AudioMixer mixer;
    State state = State::Closed;
    bool sdlAudioInit = false;
    SDL_AudioDeviceID device = 0;
};

AudioDevice::AudioDevice(AudioDeviceOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
    if (impl_->options.mode == AudioMode::Silent) impl_->GoSilent("silent mode");
}

AudioDevice::~AudioDevice() = default;
AudioDevice::AudioDevice(AudioDevice&&) noexcept = default;
AudioDevice& AudioDevice::operator=(AudioDevice&&) noexcept = default;

AudioDevice AudioDevice::Silent(LogFn log) {
    AudioDeviceOptions options;
    options.mode = AudioMode::Silent;
    options.log = std::move(log);
    return AudioDevice(std::move(options));
}

bool AudioDevice::Open() {
    return impl_ && impl_->Open();
}

void AudioDevice::Play(const AudioClip& clip, float volume, float pan) {
    if (!impl_ || !impl_->Open()) return;
    impl_->mixer.Play(clip, volume, pan);
}

void AudioDevice::StopAll() {
    if (impl_) impl_->mixer.StopAll();
}

void AudioDevice::SetMasterVolume(float volume) {
    // Works before the device is open too, since the mixer exists from construction and keeps the
    // value.
    if (impl_) impl_->mixer.SetMasterVolume(volume);
}

bool AudioDevice::IsSilent() const {
    return !impl_ || impl_->state == State::Silent;
}
bool AudioDevice::IsOpen() const {
    return impl_ && impl_->state == State::Open;
}
int AudioDevice::SampleRate() const {
    return impl_ ? impl_->mixer.sampleRate() : 0;
}
size_t AudioDevice::VoiceCount() const {
    return impl_ ? impl_->mixer.VoiceCount() : 0;
}

}  // namespace tg

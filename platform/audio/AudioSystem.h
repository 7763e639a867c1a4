// The world's sound: plays named clips of the sound bank on the audio device. Headless runs (and tests)
// have no device; the system then only records what would have been played, which the state dump and
// the rule tests read ("two balls colliding give two knocks").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/System.h"

namespace tg {

class AudioDevice;
class SoundBank;

class AudioSystem : public System {
  public:
    explicit AudioSystem(World& world) : System(world) {}

    // The program hands over its device and bank (both outlive the world); null means silent.
    void UseDevice(AudioDevice* device, const SoundBank* bank);

    // The volume of every effect, [0, 1] (0 while muted); applied to the device's mixer at once.
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }

    void Play(std::string_view clip, float volume);

    struct Played {
        std::string clip;
        float volume;
        double time;
    };
    // The most recent plays, oldest first (at most kKeep).
    const std::vector<Played>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    static constexpr size_t kKeep = 256;

  private:
    AudioDevice* device_ = nullptr;
    const SoundBank* bank_ = nullptr;
    float master_ = 1.f;
    std::vector<Played> played_;
    std::vector<std::string> unknown_;  // clip names already reported missing
};

}  // namespace tg

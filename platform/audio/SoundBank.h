// The game's named sounds, made once at start-up by ClipSynth (a few milliseconds) and looked up by name
// ("ChoqueBola", "Gol", ...). Lookups of unknown names return an empty clip, which plays nothing.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "audio/AudioClip.h"

namespace tg {

class SoundBank {
  public:
    explicit SoundBank(int sampleRate = 48000);

    const AudioClip& Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    size_t size() const { return clips_.size(); }
    const std::map<std::string, AudioClip, std::less<>>& clips() const { return clips_; }

  private:
    std::map<std::string, AudioClip, std::less<>> clips_;
    AudioClip none_;
};

}  // namespace tg

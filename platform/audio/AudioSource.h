// An audio source on a scene object: plays one-shot clips of the sound bank, by name, at a volume scale
// times the source's own volume. Clips overlap freely (two knocks at once are two sounds).
#pragma once

#include <string_view>

#include "runtime/Component.h"

namespace tg {

class AudioSource : public Component {
  public:
    explicit AudioSource(float volume = 1.f) : volume(volume) {}
    float volume;
    void PlayOneShot(std::string_view clip, float volumeScale = 1.f);
};

}  // namespace tg

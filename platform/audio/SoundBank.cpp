/*
 * Connects the named-clip cache to the synthesiser and answers a missing clip with one shared
 * empty clip.
 */
#include "audio/SoundBank.h"

namespace tg {

SoundBank::SoundBank(int sampleRate)
    : synth_(sampleRate),
      clips_(ClipSynth::Names(), [this](std::string_view name) { return synth_.Make(name); }) {}

const AudioClip& SoundBank::Get(std::string_view name) const {
    const AudioClip* clip = clips_.Get(name);
    return clip ? *clip : none_;
}

}  // namespace tg

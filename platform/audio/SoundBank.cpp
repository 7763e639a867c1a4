#include "audio/SoundBank.h"

#include "audio/ClipSynth.h"

namespace tg {

SoundBank::SoundBank(int sampleRate) {
    const ClipSynth synth(sampleRate);
    for (std::string_view name : ClipSynth::Names()) clips_.emplace(std::string(name), synth.Make(name));
}

const AudioClip& SoundBank::Get(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? none_ : it->second;
}

bool SoundBank::Has(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

}  // namespace tg

// The game's named sounds ("ChoqueBola", "Gol", ...), synthesised by ClipSynth when first played, or
// earlier in the background once PrepareAhead() is called (the program does so after its first frame,
// so start-up never waits for sound). Lookups of unknown names return an empty clip, which plays
// nothing.
#pragma once

#include <string_view>

#include "audio/AudioClip.h"
#include "audio/ClipSynth.h"
#include "runtime/Prefetcher.h"

namespace tg {

class SoundBank {
  public:
    explicit SoundBank(int sampleRate = 48000);

    // Synthesises, on a worker thread, every sound not made yet.
    void PrepareAhead() const { clips_.StartAhead(); }
    // The sound called `name`; the reference stays good for the bank's life.
    const AudioClip& Get(std::string_view name) const;
    bool Has(std::string_view name) const { return clips_.Has(name); }
    size_t size() const { return clips_.size(); }

  private:
    ClipSynth synth_;
    mutable Prefetcher<AudioClip> clips_;
    AudioClip none_;
};

}  // namespace tg

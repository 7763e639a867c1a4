// Makes the game's sounds in code, so no audio file ships with it. Every clip is mono at the synth's
// sample rate, deterministic (same rate, same samples), shaped with envelopes so it starts and ends in
// silence, and normalised below full scale.
#pragma once

#include <span>
#include <string_view>

#include "audio/AudioClip.h"

namespace tg {

class ClipSynth {
  public:
    explicit ClipSynth(int sampleRate = 48000);

    AudioClip ChoqueBola() const;     // ball on ball: short hard click
    AudioClip ChoqueBorde() const;    // ball on the table edge: dull thud
    AudioClip ChoquePalo() const;     // ball on a goal post: metallic ping
    AudioClip Taco() const;           // cue strike: woody tock
    AudioClip Gol() const;            // goal: crowd swell with a cheer
    AudioClip PitidoFalta() const;    // foul: one short referee whistle
    AudioClip PitidoInicial() const;  // kick-off: one long whistle
    AudioClip PitidoFinal() const;    // full time: three whistles, the last long
    AudioClip Click() const;          // menu click
    AudioClip Moneda() const;         // coin toss: flick and spinning ring

    // The names above, in that order, and the clip for a name (empty for an unknown name).
    static std::span<const std::string_view> Names();
    AudioClip Make(std::string_view name) const;

    int sampleRate() const { return rate_; }

  private:
    int rate_;
};

}  // namespace tg

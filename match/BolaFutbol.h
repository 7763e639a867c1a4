// The football (tag "BolaFutbol"): its only logic is its contact sounds.
#pragma once

#include <string>

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

namespace tg {
class AudioSource;
}

class BolaFutbol : public tg::Behaviour {
  public:
    tg::Ref<tg::AudioSource> audioSource1;
    std::string ChoqueBolaClip = "ChoqueBola", ChoqueBordeClip = "ChoqueBorde", ChoquePaloClip = "ChoquePalo";

    void Awake() override;
    void OnCollisionEnter(tg::GameObject& other) override;
};

// The coin of the menu's toss, drawn flat: interface widgets ignore rotation, so this turns the spin that
// EfectoGirar gives the coin's object (about its local y axis) into what a spinning coin looks like from
// the front: the coin's width follows the cosine of the spin angle and the face picture changes while
// the back is toward the player. Each time the coin is shown it plays the coin clip once on the audio
// source of the game-controller object.
#pragma once

#include <string>

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

namespace tg {
class Image;
}

class MonedaSorteo : public tg::Behaviour {
  public:
    tg::Ref<tg::Image> Cara;  // the glyph on the coin
    std::string CaraA = "icon_ball";
    std::string CaraB = "icon_trophy";
    std::string Clip = "Moneda";

    void OnEnable() override;
    void Update(float dt) override;
};

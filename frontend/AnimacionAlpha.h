// Makes a text and/or an image pulse: every frame their colour's alpha moves by Velocidad per second,
// up while DireccionBool is true and down while it is false. The direction turns once the alpha has
// passed AlphaMax (then falls) or AlphaMin (then rises); the alpha is not clamped, so it overshoots a
// bound by at most one frame's step. The image and the text share the one direction flag: the image
// moves first and its bound tests can turn the flag before the text moves.
#pragma once

#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

namespace tg {
class Image;
class Text;
}  // namespace tg

class AnimacionAlpha : public tg::Behaviour {
  public:
    tg::Ref<tg::Text> _text;
    tg::Ref<tg::Image> _imagen;
    float AlphaMax = 1.f;
    float AlphaMin = 0.f;
    float Velocidad = 1.f;  // alpha per second
    bool DireccionBool = true;

    void Update(float dt) override;

  private:
    // One step of the alpha `a`; returns the new alpha and turns the direction at the bounds.
    float Paso(float a, float dt);
};

/*
 * Each frame takes the widget's current colour, steps only its alpha and writes it back, so the
 * widget itself holds the state and its other channels stay unchanged.
 */
#include "AnimacionAlpha.h"

#include "ui/Image.h"
#include "ui/Text.h"

float AnimacionAlpha::Paso(float a, float dt) {
    a += DireccionBool ? Velocidad * dt : -Velocidad * dt;
    if (a > AlphaMax) DireccionBool = false;
    if (a < AlphaMin) DireccionBool = true;
    return a;
}

void AnimacionAlpha::Update(float dt) {
    if (tg::Image* img = _imagen.get()) {
        tg::Color c = img->color();
        c.a = Paso(c.a, dt);
        img->SetColor(c);
    }
    if (tg::Text* txt = _text.get()) {
        tg::Color c = txt->color();
        c.a = Paso(c.a, dt);
        txt->SetColor(c);
    }
}

/*
 * Turns the object a little each frame, renormalising so rounding errors do not build up.
 */
#include "EfectoGirar.h"

#include "runtime/GameObject.h"

void EfectoGirar::Update(float dt) {
    if (Velocidad == 0.f) return;
    tg::GameObject& o = gameObject();
    const tg::Quat giro = glm::angleAxis(glm::radians(Velocidad * dt), tg::kUp);
    o.SetLocalRotation(glm::normalize(o.localRotation() * giro));
}

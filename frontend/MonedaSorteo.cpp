#include "MonedaSorteo.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "runtime/GameObject.h"
#include "ui/Image.h"

void MonedaSorteo::OnEnable() {
    if (tg::GameObject* gc = FindWithTag("GameController"))
        if (auto* audio = gc->GetComponent<tg::AudioSource>()) audio->PlayOneShot(Clip);
}

void MonedaSorteo::Update(float) {
    tg::GameObject& o = gameObject();
    const tg::Vec3 ancho = o.localRotation() * tg::kRight;     // (cos a, 0, -sin a) for a spin a about y
    const tg::Vec3 frente = o.localRotation() * tg::kForward;  // z > 0 while the front faces the player
    tg::Vec3 s = o.localScale();
    s.x = std::max(0.04f, std::abs(ancho.x));
    o.SetLocalScale(s);
    if (tg::Image* cara = Cara.get()) {
        const std::string& quiere = frente.z >= 0.f ? CaraA : CaraB;
        if (cara->picture() != quiere) cara->SetPicture(quiere);
    }
}

/*
 * These helpers work on the objects passed in and keep no state between calls. The ray query
 * writes the hit point only when it returns true, so on failure the caller's previous value stays
 * as it was.
 */
#include "Apuntado.h"

#include "audio/AudioSource.h"
#include "physics/PhysicsWorld.h"
#include "runtime/Camera.h"
#include "runtime/World.h"
#include "ui/RectTransform.h"

namespace apuntado {

bool PuntoBajoHandler(tg::World& world, const tg::GameObject* camara, const tg::GameObject* handler,
                      tg::Vec3& hit) {
    if (!camara || !handler) return false;
    auto* cam = camara->GetComponent<tg::Camera>();
    auto* rt = handler->GetComponent<tg::RectTransform>();
    if (!cam || !rt) return false;
    auto r = world.GetSystem<tg::PhysicsWorld>().RaycastFromCamera(*cam, rt->ScreenCenter());
    if (!r) return false;
    hit = r->point;
    return true;
}

void ApuntarPalo(tg::GameObject& palo, const tg::Vec3* objetivo) {
    if (objetivo) palo.LookAt(*objetivo);
    // Only the yaw from LookAt survives, so a target above or below the cue cannot tilt it.
    // Without a target the cue keeps its current yaw.
    palo.SetEulerAngles({0.f, palo.eulerAngles().y, 90.f});
}

void PonerEnMesa(tg::GameObject& bola, tg::Vec3 hit) {
    bola.SetPosition(hit);
    tg::Vec3 p = bola.position();
    p.y = 0.f;
    bola.SetPosition(p);
}

void TrasGolpe(tg::GameObject* palo, tg::AudioSource* audio, const std::string& golpe, tg::GameObject* flecha,
               tg::GameObject* indicador) {
    // Far off the table, where no camera looks.
    constexpr tg::Vec3 kFueraDeVista{1000.f, 0.f, 0.f};
    // The cue object itself stays active; showing the cue again means reactivating this child.
    if (palo)
        if (tg::GameObject* visible = palo->child(0)) visible->SetActive(false);
    if (audio) audio->PlayOneShot(golpe, 1.f);
    if (flecha) flecha->SetPosition(kFueraDeVista);
    if (indicador) indicador->SetPosition(kFueraDeVista);
}

}  // namespace apuntado

/*
 * Backs a camera away until a set of world points falls in the part of the window that the
 * controls leave free. Update compares the window's size with the last one handled and does
 * nothing until it changes. Encuadrar then tries the starting pose, doubles the distance until the
 * points fit and bisects between the last miss and that fit. The trials move the real camera
 * through Poner, and Awake must have stored the starting pose first, since they are measured from
 * it and not from the current position.
 */
#include "EncuadreMesa.h"

#include <algorithm>

#include "match/MedidasMesa.h"
#include "runtime/Camera.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

using tg::Vec2;
using tg::Vec3;

EncuadreMesa::EncuadreMesa(Vec3 objetivo, std::vector<Vec3> puntos, Vec3 subida, MargenesPantalla margenes)
    : objetivo_(objetivo), puntos_(std::move(puntos)), subida_(subida), margenes_(margenes) {
    SetRunsWhilePaused(true);  // a window resized under the pause menu still frames the table
}

void EncuadreMesa::Awake() {
    inicio_ = gameObject().position();
    rotacion_ = gameObject().rotation();
}

void EncuadreMesa::OnEnable() {
    ultima_ = {0.f, 0.f};  // framed again before its first frame: the window may have changed meanwhile
    Update(0.f);
}

void EncuadreMesa::Update(float) {
    const Vec2 pantalla = world().screenSize();
    if (pantalla == ultima_ || pantalla.x <= 0.f || pantalla.y <= 0.f) return;
    ultima_ = pantalla;
    Encuadrar(pantalla);
}

bool EncuadreMesa::Encuadrado(const tg::Camera& cam, const std::vector<Vec3>& puntos, Vec2 pantalla,
                              const MargenesPantalla& m) {
    // A 1920 x 1080 window gives s = 1.5, so a margin of 110 becomes 165 pixels.
    const float s = std::min(pantalla.x / 1280.f, pantalla.y / 720.f);
    for (const Vec3& p : puntos) {
        const auto q = cam.WorldToScreenPoint(p, pantalla);  // pixels, from the top-left corner
        if (!q) return false;
        if (q->x < m.izquierda * s || q->x > pantalla.x - m.derecha * s || q->y < m.arriba * s ||
            q->y > pantalla.y - m.abajo * s)
            return false;
        if (q->x < m.esquinaEfecto.x * s && q->y > pantalla.y - m.esquinaEfecto.y * s) return false;
    }
    return true;
}

void EncuadreMesa::Poner(float t) {
    tg::GameObject& o = gameObject();
    if (t <= 0.f) {
        o.SetPosition(inicio_);  // exactly where it was put, with the orientation it was given
        o.SetRotation(rotacion_);
    } else if (subida_ == Vec3(0.f)) {
        // With t = 1 the camera stands at twice its starting distance from `objetivo`.
        o.SetPosition(objetivo_ + (inicio_ - objetivo_) * (1.f + t));
    } else {
        o.SetPosition(inicio_ + subida_ * t);
        o.LookAt(objetivo_);
    }
}

void EncuadreMesa::Encuadrar(Vec2 pantalla) {
    auto* cam = gameObject().GetComponent<tg::Camera>();
    if (!cam) return;
    Poner(0.f);
    if (Encuadrado(*cam, puntos_, pantalla, margenes_)) return;
    // The nearest way out that frames the table.
    float cerca = 0.f, lejos = 1.f;
    // `cerca` keeps the last distance that failed; if even 16 does not fit, the loop leaves 16 and
    // 32 as the ends to bisect.
    for (; lejos < 32.f; lejos *= 2.f) {
        Poner(lejos);
        if (Encuadrado(*cam, puntos_, pantalla, margenes_)) break;
        cerca = lejos;
    }
    for (int i = 0; i < 20; ++i) {
        const float medio = 0.5f * (cerca + lejos);
        Poner(medio);
        (Encuadrado(*cam, puntos_, pantalla, margenes_) ? lejos : cerca) = medio;
    }
    // The last trial may have been a miss, so the camera is put again at the far end the search
    // kept.
    Poner(lejos);
}

std::vector<Vec3> EncuadreMesa::PuntosMesa() {
    using namespace mesa;
    const float y = -kRadioBola, x = kLargo * 0.5f, z = kAncho * 0.5f, fondo = x + kFondoArco;
    const float boca = kAnchoArco * 0.5f;
    return {{-x, y, -z},        {x, y, -z},        {-x, y, z},        {x, y, z},  // the pitch's corners
            {-fondo, y, -boca}, {-fondo, y, boca}, {fondo, y, -boca}, {fondo, y, boca}};  // the goals' backs
}

#include "EncuadreMesa.h"

#include <algorithm>

#include "match/MedidasMesa.h"
#include "runtime/Camera.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

using tg::Vec2;
using tg::Vec3;

EncuadreMesa::EncuadreMesa(Vec3 objetivo, std::vector<Vec3> puntos, MargenesPantalla margenes)
    : objetivo_(objetivo), puntos_(std::move(puntos)), margenes_(margenes) {}

void EncuadreMesa::Awake() {
    inicio_ = gameObject().position();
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

void EncuadreMesa::Encuadrar(Vec2 pantalla) {
    tg::GameObject& o = gameObject();
    auto* cam = o.GetComponent<tg::Camera>();
    if (!cam) return;
    o.SetPosition(inicio_);
    if (Encuadrado(*cam, puntos_, pantalla, margenes_)) return;
    // Back away along the line of sight: the nearest distance that frames the table.
    const Vec3 eje = inicio_ - objetivo_;
    float cerca = 1.f, lejos = 2.f;
    for (; lejos < 16.f; lejos *= 2.f) {
        o.SetPosition(objetivo_ + eje * lejos);
        if (Encuadrado(*cam, puntos_, pantalla, margenes_)) break;
        cerca = lejos;
    }
    for (int i = 0; i < 20; ++i) {
        const float medio = 0.5f * (cerca + lejos);
        o.SetPosition(objetivo_ + eje * medio);
        (Encuadrado(*cam, puntos_, pantalla, margenes_) ? lejos : cerca) = medio;
    }
    o.SetPosition(objetivo_ + eje * lejos);
}

std::vector<Vec3> EncuadreMesa::PuntosMesa() {
    using namespace mesa;
    const float y = -kRadioBola, x = kLargo * 0.5f, z = kAncho * 0.5f, fondo = x + kFondoArco;
    const float boca = kAnchoArco * 0.5f;
    return {{-x, y, -z},        {x, y, -z},        {-x, y, z},        {x, y, z},  // the pitch's corners
            {-fondo, y, -boca}, {-fondo, y, boca}, {fondo, y, -boca}, {fondo, y, boca}};  // the goals' backs
}

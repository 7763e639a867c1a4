#include "Colocacion.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "MedidasMesa.h"
#include "physics/Body.h"
#include "runtime/World.h"

namespace colocacion {
namespace {

using namespace mesa;

// A little air between two balls put side by side, so that they do not start the turn in contact.
constexpr float kHolgura = 0.02f;
constexpr float kPaso = 0.04f;  // the search grid, in metres

bool EnElCampo(tg::Vec3 p) {
    return std::abs(p.x) <= kLargo * 0.5f - kRadioBola && std::abs(p.z) <= kAncho * 0.5f - kRadioBola;
}

bool Libre(tg::World& world, tg::Vec3 p, const tg::GameObject* ignorar) {
    for (tg::GameObject* b : world.FindObjectsWithTag("Bola")) {
        if (b == ignorar) continue;
        const tg::Vec3 q = b->position();
        if (glm::distance(tg::Vec2(p.x, p.z), tg::Vec2(q.x, q.z)) < 2.f * kRadioBola + kHolgura) return false;
    }
    return true;
}

// The spot nearest to `deseado` (height 0), on the pitch and at least `fueraDe` from the centre spot,
// where `libre` holds; `deseado` itself when there is none.
template <class Libre>
tg::Vec3 Buscar(tg::Vec3 deseado, float fueraDe, const Libre& libre) {
    deseado.y = 0.f;
    auto vale = [&](tg::Vec3 p) {
        return EnElCampo(p) && glm::length(tg::Vec2(p.x, p.z)) >= fueraDe && libre(p);
    };
    if (vale(deseado)) return deseado;
    // Rings of growing radius around the wished spot; on each ring the first free point wins, so the
    // answer is the nearest free spot to within one grid step.
    const float maximo = kLargo + kAncho;
    for (float r = kPaso; r < maximo; r += kPaso) {
        const int puntos = std::max(8, int(2.f * 3.14159265f * r / kPaso));
        for (int i = 0; i < puntos; ++i) {
            const float a = 2.f * 3.14159265f * float(i) / float(puntos);
            const tg::Vec3 p = deseado + tg::Vec3(r * std::cos(a), 0.f, r * std::sin(a));
            if (vale(p)) return p;
        }
    }
    return deseado;
}

// A ball there would sit on the football standing on the centre spot.
bool TapaElCentro(tg::Vec3 p) {
    return glm::length(tg::Vec2(p.x, p.z)) < 2.f * kRadioBola + kHolgura;
}

}  // namespace

bool EnArco(const tg::GameObject& futbol) {
    return std::abs(futbol.position().x) > kLargo * 0.5f;
}

tg::Vec3 PuntoLibre(tg::World& world, tg::Vec3 deseado, float fueraDe, const tg::GameObject* ignorar) {
    return Buscar(deseado, fueraDe, [&](tg::Vec3 p) { return Libre(world, p, ignorar); });
}

bool SacarFutbolDelArco(tg::World& world, tg::GameObject* futbol) {
    if (!futbol || !EnArco(*futbol)) return false;
    if (auto* body = futbol->GetComponent<tg::Body>()) body->Halt();
    futbol->SetPosition(PuntoLibre(world, {0.f, 0.f, 0.f}));
    return true;
}

void Esperar(tg::GameObject& bola, tg::Vec3 punto) {
    if (auto* body = bola.GetComponent<tg::Body>()) {
        body->Halt();
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    bola.SetPosition(punto);
}

tg::Vec3 ApartarDelCentro(tg::World& world, tg::Vec3 guardado, const tg::GameObject* ignorar) {
    if (!TapaElCentro(guardado)) return guardado;
    return PuntoLibre(world, guardado, kRadioCirculo + kRadioBola, ignorar);
}

std::vector<tg::Vec3> PuntosDeReanudacion(const std::vector<tg::Vec3>& guardados) {
    std::vector<tg::Vec3> puestos;
    puestos.reserve(guardados.size());
    auto libre = [&](tg::Vec3 p) {
        for (const tg::Vec3& q : puestos)
            if (glm::distance(tg::Vec2(p.x, p.z), tg::Vec2(q.x, q.z)) < 2.f * kRadioBola + kHolgura)
                return false;
        return true;
    };
    for (const tg::Vec3& g : guardados)
        puestos.push_back(Buscar(g, TapaElCentro(g) ? kRadioCirculo + kRadioBola : 0.f, libre));
    return puestos;
}

void ApartarBolasDelCentro(tg::World& world, tg::GameObject* mesa,
                           const std::function<void(tg::GameObject&, tg::Vec3)>& movida) {
    if (!mesa) return;
    for (tg::GameObject* b : mesa->children()) {
        const tg::Vec3 libre = ApartarDelCentro(world, b->position(), b);
        if (libre == b->position()) continue;
        b->SetPosition(libre);
        if (movida) movida(*b, libre);
    }
}

}  // namespace colocacion

#include "ColocacionBot.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "match/MedidasMesa.h"

namespace {

constexpr float kMargen = 0.07f;  // clearance from a zone's edge or another ball (beyond the engine's
                                  // collision margin)
constexpr float kPaso = 0.1f;     // spacing of the spots tried
constexpr int kPuntosArco = 13;   // points along the goal mouth
constexpr float kDesdeX[] = {0.f, 1.2f, 1.2f, 2.2f, 2.2f};  // where shots come from, toward the goal
constexpr float kDesdeZ[] = {0.f, -1.3f, 1.3f, -1.6f, 1.6f};
constexpr int kPesoDesde[] = {3, 1, 1, 1, 1};  // the centre spot counts most: every kick-off is there

float DistanciaASegmento(tg::Vec2 p, tg::Vec2 a, tg::Vec2 b) {
    const tg::Vec2 ab = b - a;
    const float largo2 = glm::dot(ab, ab);
    const float t = largo2 > 0.f ? glm::clamp(glm::dot(p - a, ab) / largo2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

struct Linea {
    tg::Vec2 desde, hasta;
    int peso;
};

// The lines from the shooting spots to the mouth of side `lado`'s goal.
std::vector<Linea> LineasAlArco(int lado) {
    const float s = lado == 0 ? -1.f : 1.f;
    const float xArco = s * mesa::kLargo * 0.5f;
    const float media = mesa::kAnchoArco * 0.5f - mesa::kRadioBola;
    std::vector<Linea> out;
    for (size_t d = 0; d < std::size(kDesdeX); ++d)
        for (int i = 0; i < kPuntosArco; ++i) {
            const float z = -media + 2.f * media * float(i) / float(kPuntosArco - 1);
            out.push_back({{s * kDesdeX[d], kDesdeZ[d]}, {xArco, z}, kPesoDesde[d]});
        }
    return out;
}

bool Cubre(tg::Vec3 bola, const Linea& l) {
    return DistanciaASegmento({bola.x, bola.z}, l.desde, l.hasta) < 2.f * mesa::kRadioBola;
}

}  // namespace

bool ColocacionBot::SitioValido(tg::Vec3 p, int lado, const std::vector<tg::Vec3>& ocupados) {
    const float r = mesa::kRadioBola + kMargen;
    const float s = lado == 0 ? -1.f : 1.f;
    const float x = s * p.x;                                           // distance into the side's own half
    if (x - r < 0.f) return false;                                     // the other half
    if (x + r > mesa::kLargo * 0.5f) return false;                     // the goal end
    if (std::fabs(p.z) + r > mesa::kAncho * 0.5f) return false;        // a touchline cushion
    if (std::hypot(p.x, p.z) < mesa::kRadioCirculo + r) return false;  // the centre circle
    for (const tg::Vec3& o : ocupados)
        if (std::hypot(p.x - o.x, p.z - o.z) < 2.f * mesa::kRadioBola + kMargen) return false;
    return true;
}

std::optional<tg::Vec3> ColocacionBot::Elegir(int lado, const std::vector<tg::Vec3>& propias,
                                              const std::vector<tg::Vec3>& ocupados) {
    const std::vector<Linea> lineas = LineasAlArco(lado);
    std::vector<bool> cubierta(lineas.size(), false);
    for (size_t i = 0; i < lineas.size(); ++i)
        for (const tg::Vec3& b : propias)
            if (Cubre(b, lineas[i])) cubierta[i] = true;
    std::vector<tg::Vec3> todos = ocupados;
    todos.insert(todos.end(), propias.begin(), propias.end());

    const float s = lado == 0 ? -1.f : 1.f;
    const tg::Vec2 centroArco{s * mesa::kLargo * 0.5f, 0.f};
    std::optional<tg::Vec3> mejor;
    int mejorValor = -1;
    float mejorDistancia = 0.f;
    const int nx = int(mesa::kLargo * 0.5f / kPaso), nz = int(mesa::kAncho * 0.5f / kPaso);
    for (int ix = 1; ix <= nx; ++ix)
        for (int iz = -nz; iz <= nz; ++iz) {
            const tg::Vec3 p{s * float(ix) * kPaso, 0.f, float(iz) * kPaso};
            if (!SitioValido(p, lado, todos)) continue;
            int valor = 0;
            for (size_t i = 0; i < lineas.size(); ++i)
                if (!cubierta[i] && Cubre(p, lineas[i])) valor += lineas[i].peso;
            // On a tie the spot nearer the middle of the line from the centre spot to the goal wins.
            const float distancia = DistanciaASegmento({p.x, p.z}, {0.f, 0.f}, centroArco) +
                                    0.25f * glm::length(tg::Vec2{p.x, p.z} - centroArco);
            if (valor > mejorValor || (valor == mejorValor && distancia < mejorDistancia)) {
                mejor = p;
                mejorValor = valor;
                mejorDistancia = distancia;
            }
        }
    return mejor;
}

// The reference player the computer's levels are measured against: a steady but imperfect human on the
// human's side of a single-player match (side 0, shooting at the goal at +x), acting through the match
// screen as a finger would.
//
// Placement: its balls on the first free spots of kSitiosHumano. Each shot: of its balls with a clear
// path (no other ball within two radii of the path) to the point behind the football that sends the
// football straight at the rival goal's centre, the one with the smallest cut (path against the line to
// the goal) plus a little for distance, at most 75 degrees off; without one, its ball nearest the
// football with a clear path (or its nearest ball) struck straight at the football. The force grows with
// the distances to cover. Its hand strays: the aim by up to kDesvioGrados to either side and the force
// by up to kDesvioFuerza of itself, drawn uniformly from its own seeded source. It never plays spin.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <random>

#include "PartidoSolo.h"
#include "match/MedidasMesa.h"

namespace tg::test {

class JugadorReferencia {
  public:
    static constexpr float kDesvioGrados = 3.f;
    static constexpr float kDesvioFuerza = 0.12f;
    static constexpr float kCorteMaximo = 75.f;  // degrees

    JugadorReferencia(MundoSolo& m, uint64_t semilla) : m_(m), rng_(uint32_t(semilla ^ 0x5eedu)) {}

    // Puts the current ball down; false when no spot was accepted.
    bool Colocar() { return m_.ColocarEnSitioLibre(); }

    // Plays the shot ready on the screen.
    bool Tirar() {
        const Vec3 futbol = Plano(m_.c().BolaFutbol->position());
        const std::vector<GameObject*> propias = m_.Bolas(m_.humano());
        std::vector<Vec3> todas;
        for (GameObject* b : m_.w.FindObjectsWithTag("Bola")) todas.push_back(Plano(b->position()));
        const Vec3 arco{mesa::kLargo * 0.5f, 0.f, 0.f};
        const Vec3 haciaArco = glm::normalize(arco - futbol);
        const Vec3 fantasma = futbol - haciaArco * (2.f * mesa::kRadioBola);

        GameObject* elegida = nullptr;
        Vec3 objetivo = fantasma;
        float mejor = 1e9f;
        for (GameObject* b : propias) {
            const Vec3 p = Plano(b->position());
            const Vec3 camino = fantasma - p;
            const float largo = glm::length(camino);
            if (largo < 1e-4f) continue;
            const float corte =
                glm::degrees(std::acos(std::clamp(glm::dot(camino / largo, haciaArco), -1.f, 1.f)));
            if (corte > kCorteMaximo || !Libre(p, fantasma, todas, futbol)) continue;
            const float puntos = corte + 4.f * largo;
            if (puntos < mejor) {
                mejor = puntos;
                elegida = b;
            }
        }
        if (!elegida) {
            objetivo = futbol;
            float cerca = 1e9f;
            for (int pasada = 0; pasada < 2 && !elegida; ++pasada)
                for (GameObject* b : propias) {
                    const Vec3 p = Plano(b->position());
                    const float d = glm::distance(p, futbol);
                    if (d < cerca && (pasada == 1 || Libre(p, futbol, todas, futbol))) {
                        cerca = d;
                        elegida = b;
                    }
                }
        }
        if (!elegida || !m_.ElegirBola(elegida)) return false;
        const Vec3 bola = Plano(elegida->position());
        Vec3 d = objetivo - bola;
        if (glm::length(d) < 1e-4f) d = haciaArco;
        const float recorrido = glm::length(d) + glm::distance(futbol, arco);
        float fuerza = std::clamp(200.f + 30.f * recorrido, 200.f, 460.f);

        std::uniform_real_distribution<float> giro(-kDesvioGrados, kDesvioGrados),
            pulso(-kDesvioFuerza, kDesvioFuerza);
        const float a = glm::radians(giro(rng_));
        const Vec3 u = glm::normalize(d);
        const Vec3 desviada{u.x * std::cos(a) - u.z * std::sin(a), 0.f,
                            u.x * std::sin(a) + u.z * std::cos(a)};
        fuerza = std::min(fuerza * (1.f + pulso(rng_)), mesa::kPotenciaMaxima);
        return m_.GolpearHacia(desviada, fuerza);
    }

  private:
    static Vec3 Plano(Vec3 v) { return {v.x, 0.f, v.z}; }

    // No ball but the one at `desde` (and the football the shot is for) within two radii of the path.
    static bool Libre(Vec3 desde, Vec3 hasta, const std::vector<Vec3>& bolas, Vec3 futbol) {
        const Vec3 s = hasta - desde;
        const float l2 = glm::dot(s, s);
        for (const Vec3& o : bolas) {
            if (glm::distance(o, desde) < 1e-3f || glm::distance(o, futbol) < 1e-3f) continue;
            const float t = l2 > 0.f ? std::clamp(glm::dot(o - desde, s) / l2, 0.f, 1.f) : 0.f;
            if (glm::distance(o, desde + s * t) < 2.05f * mesa::kRadioBola) return false;
        }
        return true;
    }

    MundoSolo& m_;
    std::mt19937 rng_;
};

}  // namespace tg::test

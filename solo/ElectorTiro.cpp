#include "ElectorTiro.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "match/MedidasMesa.h"
#include "runtime/Random.h"

namespace {

constexpr float kPotencias[] = {300.f, 450.f, 200.f, 500.f};
constexpr float kGiroMaximo = 0.12f;  // radians a varied aim may turn from its base

// Turns a table direction by `a` radians about the vertical.
tg::Vec3 Girar(tg::Vec3 d, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {d.x * c - d.z * s, 0.f, d.x * s + d.z * c};
}

}  // namespace

ElectorTiro::ElectorTiro(const SimuladorTiro& simulador, int presupuesto, uint64_t semilla)
    : simulador_(simulador), presupuesto_(presupuesto), semilla_(semilla) {}

std::vector<CandidatoTiro> ElectorTiro::Candidatos(const EstadoMesa& mesa) const {
    std::vector<int> propias;
    for (size_t i = 0; i < mesa.bolas.size(); ++i)
        if (mesa.bolas[i].dueno == mesa.tirador) propias.push_back(int(i));
    std::vector<CandidatoTiro> out;
    if (propias.empty() || presupuesto_ <= 0) return out;

    // The base aims of each ball: the ghost-ball points that send the football to the rival goal's
    // centre and to just inside each post, then straight at the football.
    const tg::Vec3 arco = SimuladorTiro::CentroArco(1 - mesa.tirador);
    const float dentro = mesa::kAnchoArco * 0.5f - 2.f * mesa::kRadioBola;
    std::vector<std::vector<tg::Vec3>> bases(propias.size());
    for (size_t k = 0; k < propias.size(); ++k) {
        const tg::Vec3 bola = mesa.bolas[size_t(propias[k])].posicion;
        for (float z : {0.f, dentro, -dentro}) {
            tg::Vec3 haciaArco = arco + tg::Vec3(0.f, 0.f, z) - mesa.futbol;
            haciaArco.y = 0.f;
            if (glm::length(haciaArco) <= 0.f) continue;
            bases[k].push_back(mesa.futbol - glm::normalize(haciaArco) * (2.f * mesa::kRadioBola) - bola);
        }
        bases[k].push_back(mesa.futbol - bola);
    }
    // Every base aim at every power, taken ball by ball in turn so that a small budget tries them all.
    for (float potencia : kPotencias)
        for (size_t a = 0; a < 4; ++a)
            for (size_t k = 0; k < propias.size(); ++k) {
                if (int(out.size()) >= presupuesto_) return out;
                if (a < bases[k].size()) out.push_back({propias[k], bases[k][a], potencia});
            }
    tg::Random azar(semilla_);
    while (int(out.size()) < presupuesto_) {
        const size_t k = size_t(azar.Range(0, int(propias.size())));
        const tg::Vec3 base = bases[k][size_t(azar.Range(0, int(bases[k].size())))];
        CandidatoTiro c{propias[k], Girar(base, azar.Range(-kGiroMaximo, kGiroMaximo)),
                        azar.Range(150.f, mesa::kPotenciaMaxima)};
        // A third of the varied shots go straight, the rest with spin to one side or the other.
        const int giro = azar.Range(0, 3);
        if (giro > 0) c.efecto = (giro == 1 ? -1.f : 1.f) * azar.Range(0.2f, 1.f);
        out.push_back(c);
    }
    return out;
}

OpcionTiro ElectorTiro::Elegir(const EstadoMesa& mesa) const {
    return ElegirEntre(mesa, Candidatos(mesa));
}

OpcionTiro ElectorTiro::ElegirEntre(const EstadoMesa& mesa, const std::vector<CandidatoTiro>& candidatos,
                                    std::vector<OpcionTiro>* todas) const {
    OpcionTiro mejor;
    for (size_t i = 0; i < candidatos.size(); ++i) {
        OpcionTiro o = Evaluar(mesa, candidatos[i], int(i));
        if (todas) todas->push_back(o);
        if (mejor.indice < 0 || Mejor(o, mejor)) mejor = std::move(o);
    }
    return mejor;
}

OpcionTiro ElectorTiro::Evaluar(const EstadoMesa& mesa, const CandidatoTiro& tiro, int indice) const {
    OpcionTiro o{.tiro = tiro, .resultado = simulador_.Simular(mesa, tiro)};
    o.clase = Clase(o.resultado);
    o.puntuacion = Puntuar(o.resultado);
    o.indice = indice;
    return o;
}

OpcionTiro ElectorTiro::MejorDe(OpcionTiro a, OpcionTiro b) {
    if (a.indice < 0) return b;
    if (b.indice < 0) return a;
    if (Mejor(a, b)) return a;
    if (Mejor(b, a)) return b;
    return a.indice <= b.indice ? a : b;
}

int ElectorTiro::Clase(const ResultadoTiro& r) {
    if (r.EsGolEnContra()) return 2;
    if (r.EsFalta()) return 1;
    return 0;
}

double ElectorTiro::Puntuar(const ResultadoTiro& r) {
    double p = 0.0;
    if (r.EsGolLimpio()) p += 1000.0;
    if (r.arcoCubierto) p += 150.0;
    // The nearer the football rests to the rival's goal, the better (the pitch's length is the scale).
    p += 200.0 * std::max(0.0, 1.0 - double(r.distanciaArcoRival) / double(mesa::kLargo));
    return p;
}

bool ElectorTiro::Mejor(const OpcionTiro& a, const OpcionTiro& b) {
    if (a.clase != b.clase) return a.clase < b.clase;
    return a.puntuacion > b.puntuacion;
}

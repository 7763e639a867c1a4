// Whole single-player matches, each from its own seed, with a scripted human that places its balls on
// free spots and strikes its selected ball at the football. Every match must reach its end: a match that
// stops progressing is a fault. A short run is part of every test run; TACOGOL_SOAK=<n> runs n matches.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "PartidoSolo.h"

namespace tg::test {
namespace {

struct Resultado {
    bool terminado = false;
    int ganador = 0;  // 1 human, 2 computer, 3 drawn end
    double segundos = 0.0;
    std::string estado;  // where a match that did not end was left
};

// The longest a match may take on the virtual clock before it counts as stuck.
constexpr double kLimite = 3600.0;

Resultado Jugar(uint64_t seed) {
    MundoSolo m(seed);
    m.Abrir(3, 3);
    std::mt19937 rng{static_cast<uint32_t>(seed)};
    std::uniform_real_distribution<float> potencia(180.f, 420.f), desvio(-0.12f, 0.12f);
    std::uniform_real_distribution<float> sx(-3.5f, -1.2f), sz(-2.2f, 2.2f);
    m.EsperarBloqueo();
    Resultado r;
    while (m.w.time() < kLimite) {
        CtrlPartidoUnJugador& c = m.c();
        if (c.partidoTerminado()) break;
        if (m.HumanoActivo() && !c.BolasPosicionadas && !m.humano().PlayerBolasPosicionadas) {
            if (!m.ColocarEnSitioLibre()) m.Colocar({sx(rng), 0.f, sz(rng)});
            continue;
        }
        if (m.TiroListo() && c.BolaFutbol) {
            const Vec3 f = c.BolaFutbol->position();
            m.Tirar({f.x + desvio(rng), 0.f, f.z + desvio(rng)}, potencia(rng));
            continue;
        }
        m.w.AdvanceSeconds(0.1);
    }
    r.terminado = m.c().partidoTerminado();
    r.ganador = m.c().ganador();
    r.segundos = m.w.time();
    if (!r.terminado) {
        nlohmann::json j;
        m.c().DumpMatch(j);
        r.estado = j.dump();
        if (GameObject* f = m.c().BolaFutbol.get()) {
            const Vec3 p = f->position();
            r.estado += " football at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                        std::to_string(p.z) + ")" + (f->activeSelf() ? "" : " hidden");
        }
        for (GameObject* b : m.Bolas(m.bot())) {
            const Vec3 p = b->position();
            r.estado += " ball (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                        std::to_string(p.z) + ")";
        }
        const auto& l = m.lineas();
        for (size_t i = l.size() > 12 ? l.size() - 12 : 0; i < l.size(); ++i) r.estado += " | " + l[i];
    }
    return r;
}

TEST(PartidosSembrados, EveryMatchRunsToItsEnd) {
    int n = 4, primero = 1000;
    if (const char* env = std::getenv("TACOGOL_SOAK_FIRST")) primero = std::atoi(env);
    if (const char* env = std::getenv("TACOGOL_SOAK")) n = std::max(1, std::atoi(env));
    int conGanador = 0, empates = 0, humano = 0;
    for (int i = 0; i < n; ++i) {
        const Resultado r = Jugar(uint64_t(primero + i));
        EXPECT_TRUE(r.terminado) << "seed " << primero + i << " stuck at " << r.segundos
                                 << " s: " << r.estado;
        if (r.ganador == 1 || r.ganador == 2) ++conGanador;
        if (r.ganador == 1) ++humano;
        if (r.ganador == 3) ++empates;
    }
    std::cout << "[ soak ] " << conGanador << " of " << n << " matches ended with a winner (" << humano
              << " won by the scripted human), " << empates << " with no ball left on either side\n";
}

// Seeds whose matches once stopped for good: the computer's shot struck the human's ball first and the
// football went in, the computer's ball followed it into the same goal, switched off, and rested there;
// it was charged to the human when the goals came back on, and the match waited for a placement of the
// computer's that never came.
TEST(PartidosSembrados, MatchesThatOnceStoppedRunToTheirEnd) {
    for (const uint64_t seed : {3463u, 5179u}) {
        const Resultado r = Jugar(seed);
        EXPECT_TRUE(r.terminado) << "seed " << seed << " stuck at " << r.segundos << " s: " << r.estado;
    }
}

}  // namespace
}  // namespace tg::test

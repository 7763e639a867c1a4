// The computer's four levels against the reference player (JugadorReferencia.h): whole default matches
// (3 goals to win, 5 balls a side) on the real scene 2, headless on the virtual clock, each from its own
// seed. A match that ends without a winner, or stops progressing, counts as not won by the player.
//
// Every test run plays two matches per level (that a match of each level reaches its end). The
// measure is behind a flag: TACOGOL_REFERENCIA=<n> plays n matches per level from seed
// TACOGOL_REFERENCIA_PRIMERO (1000) and checks the ladder (the player wins 80 % or more against easy,
// 45 to 65 % against normal, 15 to 35 % against hard); TACOGOL_REFERENCIA_NIVELES picks the levels
// ("facil,normal,dificil,experto", default the first three), and TACOGOL_REFERENCIA_PRESUPUESTO,
// _DESVIO and _PULSO give a thinking level another hand (candidates, degrees, share of the force) and
// _FUERZA the other levels another force, to try a tuning without a build; the ladder is checked only with
// the levels' own hands.
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "JugadorReferencia.h"

namespace tg::test {
namespace {

constexpr double kLimite = 3600.0;  // virtual seconds before a match counts as stuck

struct Resultado {
    bool terminado = false;
    int ganador = 0;  // 1 the player, 2 the computer, 0 none
    int golesJugador = 0, golesBot = 0;
    double segundos = 0.0;
};

struct Mano {
    int presupuesto = -1;  // -1: the level's own
    float desvio = -1.f, pulso = -1.f;
    float fuerza = -1.f;  // of a level that does not think
};

Resultado Jugar(uint64_t seed, NivelUnJugador nivel, const Mano& mano = {}) {
    MundoSolo m(seed);
    m.Abrir(5, 3, true, false, [nivel](ControladorJuego& j) { j.Nivel = nivel; });
    if (mano.presupuesto >= 0) m.bot().Presupuesto = mano.presupuesto;
    if (mano.desvio >= 0.f) m.bot().DesvioGrados = mano.desvio;
    if (mano.pulso >= 0.f) m.bot().PulsoFuerza = mano.pulso;
    if (mano.fuerza >= 0.f) m.bot().Fuerza = mano.fuerza;
    JugadorReferencia jugador(m, seed);
    JugarHastaElFinal(m, jugador, kLimite);
    Resultado r;
    r.terminado = m.c().partidoTerminado();
    r.ganador = m.c().ganador();
    r.golesJugador = m.humano().GolesActuales;
    r.golesBot = m.bot().GolesActuales;
    r.segundos = m.w.time();
    return r;
}

const char* Nombre(NivelUnJugador n) {
    switch (n) {
        case NivelUnJugador::Facil:
            return "facil";
        case NivelUnJugador::Normal:
            return "normal";
        case NivelUnJugador::Dificil:
            return "dificil";
        case NivelUnJugador::Experto:
            return "experto";
    }
    return "?";
}

float Real(const char* nombre, float porDefecto) {
    const char* v = std::getenv(nombre);
    return v && *v ? float(std::atof(v)) : porDefecto;
}

// The short run: two matches of each level (seeds 1000 and 1001) reach their end with a winner and a
// score that says so.
class PartidoReferencia : public ::testing::TestWithParam<std::tuple<NivelUnJugador, int>> {};

TEST_P(PartidoReferencia, UnPartidoDelNivelLlegaAlFinal) {
    const auto [nivel, semilla] = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (nivel == NivelUnJugador::Experto || (nivel == NivelUnJugador::Dificil && semilla > 1000))
        GTEST_SKIP() << "the search is slow under the sanitizers";
#endif
    const Resultado r = Jugar(uint64_t(semilla), nivel);
    const std::string caso = std::string(Nombre(nivel)) + ", seed " + std::to_string(semilla);
    ASSERT_TRUE(r.terminado) << caso << " stopped at " << r.segundos << " s";
    EXPECT_TRUE(r.ganador == 1 || r.ganador == 2) << caso << " ended without a winner";
    EXPECT_EQ(std::max(r.golesJugador, r.golesBot), 3) << caso;
    EXPECT_EQ(r.ganador == 1, r.golesJugador > r.golesBot) << caso;
}

INSTANTIATE_TEST_SUITE_P(Niveles, PartidoReferencia,
                         ::testing::Combine(::testing::Values(NivelUnJugador::Facil, NivelUnJugador::Normal,
                                                              NivelUnJugador::Dificil,
                                                              NivelUnJugador::Experto),
                                            ::testing::Values(1000, 1001)),
                         [](const auto& info) {
                             return std::string(Nombre(std::get<0>(info.param))) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The measure, with TACOGOL_REFERENCIA=<n>.
TEST(PartidosReferencia, LaEscaleraDeNiveles) {
    const int n = EnteroDelEntorno("TACOGOL_REFERENCIA", 0);
    if (n <= 0) GTEST_SKIP() << "set TACOGOL_REFERENCIA to play the measure";
    const int primero = EnteroDelEntorno("TACOGOL_REFERENCIA_PRIMERO", 1000);
    const char* lista = std::getenv("TACOGOL_REFERENCIA_NIVELES");
    const std::string niveles = lista && *lista ? lista : "facil,normal,dificil";
    const Mano mano{EnteroDelEntorno("TACOGOL_REFERENCIA_PRESUPUESTO", -1),
                    Real("TACOGOL_REFERENCIA_DESVIO", -1.f), Real("TACOGOL_REFERENCIA_PULSO", -1.f),
                    Real("TACOGOL_REFERENCIA_FUERZA", -1.f)};
    const bool propia = mano.presupuesto < 0 && mano.desvio < 0.f && mano.pulso < 0.f && mano.fuerza < 0.f;
    struct Escalon {
        NivelUnJugador nivel;
        int minimo, maximo;  // percent of matches the player wins
    };
    const Escalon escalera[] = {{NivelUnJugador::Facil, 80, 100},
                                {NivelUnJugador::Normal, 45, 65},
                                {NivelUnJugador::Dificil, 15, 35},
                                {NivelUnJugador::Experto, 0, 100}};
    std::ostringstream tabla;
    for (const Escalon& e : escalera) {
        if (niveles.find(Nombre(e.nivel)) == std::string::npos) continue;
        int ganados = 0, sinFinal = 0, ceros = 0;
        for (int i = 0; i < n; ++i) {
            const Resultado r = Jugar(uint64_t(primero + i), e.nivel, mano);
            ganados += r.ganador == 1 ? 1 : 0;
            sinFinal += r.terminado ? 0 : 1;
            ceros += r.golesJugador == 0 ? 1 : 0;
            std::cout << "[ referencia ] " << Nombre(e.nivel) << " seed " << primero + i << " "
                      << r.golesJugador << "-" << r.golesBot << (r.ganador == 1 ? " won" : " lost")
                      << (r.terminado ? "" : " (no end)") << std::endl;
        }
        tabla << "[ referencia ] " << Nombre(e.nivel) << ": the player won " << ganados << " of " << n
              << " (seeds " << primero << " to " << primero + n - 1 << "), scored nothing in " << ceros
              << ", " << sinFinal << " without an end\n";
        if (propia) {
            EXPECT_GE(ganados * 100, e.minimo * n) << Nombre(e.nivel) << ": " << ganados << " of " << n;
            EXPECT_LE(ganados * 100, e.maximo * n) << Nombre(e.nivel) << ": " << ganados << " of " << n;
        }
    }
    std::cout << tabla.str();
}

}  // namespace
}  // namespace tg::test

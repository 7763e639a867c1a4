// The expert computer (the strongest level) against the Normal one, whole matches on the real scene from
// seeds: each level plays the computer's side in half of the matches and the human's side (NivelesSolo.h) in
// the other half; every match is the default one (3 goals to win, 5 balls a side). A match that ends without
// a winner counts as not won by the expert level. TACOGOL_NIVELES=<n> plays the measure of n matches (it is
// 200), TACOGOL_NIVELES_PRESUPUESTO sets the expert level's candidates per turn (its thinking time),
// TACOGOL_NIVELES_PRIMERO the first seed.
#include <cstdlib>
#include <iostream>

#include "NivelesSolo.h"

namespace tg::test {
namespace {

constexpr double kLimite = 3600.0;  // virtual seconds before a match counts as stuck

// Plays one match; true when the expert level won it. `expertoEsBot`: the expert level plays the computer.
bool GanaExperto(uint64_t seed, bool expertoEsBot, int presupuesto, int goles, int bolas) {
    MundoSolo m(seed);
    m.Abrir(bolas, goles, true, false, [&](ControladorJuego& j) {
        j.Nivel = expertoEsBot ? NivelUnJugador::Experto : NivelUnJugador::Normal;
    });
    if (expertoEsBot) m.bot().Presupuesto = presupuesto;
    LadoHumanoPorNivel humano(m, expertoEsBot ? NivelUnJugador::Normal : NivelUnJugador::Experto, seed,
                              presupuesto);
    JugarHastaElFinal(m, humano, kLimite);
    const int ganador = m.c().ganador();  // 1 the human's side, 2 the computer's
    return expertoEsBot ? ganador == 2 : ganador == 1;
}

// The run of every test run: ten seeded matches, one test each (so they run side by side), and the hard
// level must win every one of them; under the sanitizers, which slow the simulator several times over,
// the first two.
class PartidoNiveles : public ::testing::TestWithParam<int> {};

TEST_P(PartidoNiveles, ElExpertoLeGana) {
#if defined(__SANITIZE_ADDRESS__)
    if (GetParam() >= 2) GTEST_SKIP() << "two matches under the sanitizers";
#endif
    const int seed = 3000 + GetParam();
    EXPECT_TRUE(GanaExperto(uint64_t(seed), GetParam() % 2 == 0, PlayerBot::kPresupuestoExperto, 3, 5))
        << "seed " << seed << (GetParam() % 2 == 0 ? ", expert as the computer" : ", expert as the human");
}

INSTANTIATE_TEST_SUITE_P(Semillas, PartidoNiveles, ::testing::Range(0, 10));

// The measure, with TACOGOL_NIVELES=<n>: the share of n matches the expert level wins (at least 90 %).
TEST(PartidosNiveles, ElExpertoLeGanaAlNormal) {
    const int n = EnteroDelEntorno("TACOGOL_NIVELES", 0);
    if (n <= 0) GTEST_SKIP() << "set TACOGOL_NIVELES to play the measure";
    const int presupuesto = EnteroDelEntorno("TACOGOL_NIVELES_PRESUPUESTO", PlayerBot::kPresupuestoExperto);
    const int primero = EnteroDelEntorno("TACOGOL_NIVELES_PRIMERO", 3000);
    int ganados = 0;
    for (int i = 0; i < n; ++i) {
        const bool gano = GanaExperto(uint64_t(primero + i), i % 2 == 0, presupuesto, 3, 5);
        ganados += gano ? 1 : 0;
        std::cout << "[ niveles ] seed " << primero + i << (i % 2 == 0 ? " expert computer" : " expert human")
                  << (gano ? " won" : " NOT won") << std::endl;
    }
    std::cout << "[ niveles ] expert won " << ganados << " of " << n << " against Normal, " << presupuesto
              << " candidates a turn\n";
    EXPECT_GE(ganados * 10, n * 9) << ganados << " of " << n;
}

}  // namespace
}  // namespace tg::test

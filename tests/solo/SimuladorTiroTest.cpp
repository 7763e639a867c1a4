// The computer's shot simulator through the real table and physics on virtual time: the facts of a
// shot, the rule's verdict on them, where things come to rest, and that nothing but the table and the
// candidate decides the outcome.
#include <gtest/gtest.h>

#include "TiroSimulado.h"

namespace tg::test {
namespace {

struct CasoTiro {
    const char* nombre;
    EstadoMesa mesa;
    CandidatoTiro tiro;
    bool gol, golEnContra, bolaEnArco, rivalPrimero, tocoBalon;
    int clase;  // 0 clean, 1 foul, 2 own goal
};

// Side 0 shoots in every case except the last, where side 1 does (its goal is at +x, it attacks -x).
// clang-format off
const CasoTiro kCasos[] = {
    // name, {balls (spot, side), football, shooter}, {ball, aim, power}, then what must come out:
    // goal, own goal, a ball in a goal, the rival ball first, the football touched, the class
    {"gol",                 {{{{2.4f, 0, -0.6f}, 0}},                             {3.2f, 0, 0},   0}, {0, {0.48f, 0, 0.6f},  300.f}, true,  false, false, false, true,  0},
    {"sin tocar el balon",  {{{{-1.f, 0, 0}, 0}},                                 {1.f, 0, 1.f},  0}, {0, {0, 0, -1.f},      200.f}, false, false, false, false, false, 1},
    {"bola rival primero",  {{{{0.5f, 0, 1.5f}, 0}, {{1.5f, 0, 1.5f}, 1}},        {2.5f, 0, 1.5f}, 0}, {0, {1.f, 0, 0},       400.f}, false, false, false, true,  false, 1},
    {"bola en el arco",     {{{{3.f, 0, 0}, 0}},                                  {0, 0, 2.f},    0}, {0, {1.f, 0, 0},       300.f}, false, false, true,  false, false, 1},
    {"gol en contra",       {{{{-2.4f, 0, 0.6f}, 0}},                             {-3.2f, 0, 0},  0}, {0, {-0.48f, 0, -0.6f}, 300.f}, false, true,  false, false, true,  2},
    {"gol del lado 1",      {{{{-2.4f, 0, -0.6f}, 1}},                            {-3.2f, 0, 0},  1}, {0, {-0.48f, 0, 0.6f}, 300.f}, true,  false, false, false, true,  0},
};
// clang-format on

TEST(SimuladorTiro, LosHechosDelTiroYSuVeredicto) {
    const SimuladorTiro sim = Simulador();
    for (const CasoTiro& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoTiro r = sim.Simular(c.mesa, c.tiro);
        SCOPED_TRACE(Describir(r));
        EXPECT_EQ(r.gol, c.gol);
        EXPECT_EQ(r.golEnContra, c.golEnContra);
        EXPECT_EQ(r.bolaEnArco, c.bolaEnArco);
        EXPECT_EQ(r.rivalPrimero, c.rivalPrimero);
        EXPECT_EQ(r.tocoBalon, c.tocoBalon);
        EXPECT_EQ(ElectorTiro::Clase(r), c.clase);
        EXPECT_EQ(r.EsGolLimpio(), c.gol && c.clase == 0);
        ASSERT_EQ(r.bolasFinal.size(), c.mesa.bolas.size());
    }
}

TEST(SimuladorTiro, DondeQuedanLasBolas) {
    const SimuladorTiro sim = Simulador();
    // A soft touch: the football rolls a little toward the rival goal, the ball stays behind it,
    // between the football and its own goal.
    const EstadoMesa mesa{{{{-1.f, 0, 0}, 0}}, {0.f, 0, 0}, 0};
    const ResultadoTiro r = sim.Simular(mesa, {0, {1.f, 0, 0}, 120.f});
    SCOPED_TRACE(Describir(r));
    EXPECT_GT(r.futbolFinal.x, 0.2f);
    EXPECT_LT(r.distanciaArcoRival, 4.f - 0.2f);
    EXPECT_TRUE(r.arcoCubierto);
    EXPECT_LT(r.bolasFinal[0].x, r.futbolFinal.x);
    // The same ball sent away from the middle leaves its goal open.
    const ResultadoTiro lejos = sim.Simular(mesa, {0, {0, 0, 1.f}, 250.f});
    EXPECT_FALSE(lejos.arcoCubierto);
}

TEST(SimuladorTiro, SoloLaMesaYElTiroDecidenElResultado) {
    const SimuladorTiro sim = Simulador(3);
    const EstadoMesa& mesa = kCasos[2].mesa;
    const CandidatoTiro a{0, {1.f, 0, 0.3f}, 450.f};
    const ResultadoTiro primero = sim.Simular(mesa, a);
    (void)sim.Simular(mesa, {0, {1.f, 0, -0.2f}, 500.f});
    const ResultadoTiro otraVez = Simulador(3).Simular(mesa, a);
    const ResultadoTiro tras = sim.Simular(mesa, a);
    for (const ResultadoTiro* r : {&otraVez, &tras}) {
        EXPECT_EQ(r->futbolFinal, primero.futbolFinal);
        EXPECT_EQ(r->bolasFinal, primero.bolasFinal);
        EXPECT_EQ(r->rivalPrimero, primero.rivalPrimero);
        EXPECT_EQ(r->tocoBalon, primero.tocoBalon);
    }
}

}  // namespace
}  // namespace tg::test

// The computer's choice among simulated shots, through the real table and physics on virtual time.
#include <gtest/gtest.h>

#include <vector>

#include "TiroSimulado.h"

namespace tg::test {
namespace {

// Side 0's ball A can cut the football into the goal at +x; ball B stands behind a rival ball.
const EstadoMesa kMesaConGol{
    {{{2.4f, 0, -0.6f}, 0}, {{0.5f, 0, 1.5f}, 0}, {{1.5f, 0, 1.5f}, 1}}, {3.2f, 0, 0}, 0};

TEST(ElectorTiro, EligeElTiroQueMarcaEntreFaltas) {
    const SimuladorTiro sim = Simulador();
    const ElectorTiro elector(sim, 0, 1);
    const std::vector<CandidatoTiro> candidatos{
        {1, {1.f, 0, 0}, 400.f},       // into the rival ball first
        {0, {0, 0, -1.f}, 200.f},      // away from everything: the football untouched
        {0, {0.48f, 0, 0.6f}, 300.f},  // the cut into the goal
    };
    std::vector<OpcionTiro> todas;
    const OpcionTiro o = elector.ElegirEntre(kMesaConGol, candidatos, &todas);
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_TRUE(todas[0].resultado.EsFalta()) << Describir(todas[0].resultado);
    EXPECT_TRUE(todas[1].resultado.EsFalta()) << Describir(todas[1].resultado);
    EXPECT_EQ(o.indice, 2) << Describir(o.resultado);
    EXPECT_TRUE(o.resultado.EsGolLimpio());
}

TEST(ElectorTiro, SiTodoEsFaltaEligeLaMenosMala) {
    const SimuladorTiro sim = Simulador();
    const ElectorTiro elector(sim, 0, 1);
    // Side 0 next to its own goal, with the football in front of it.
    const EstadoMesa mesa{
        {{{-2.4f, 0, 0.6f}, 0}, {{0.5f, 0, 1.5f}, 0}, {{1.5f, 0, 1.5f}, 1}}, {-3.2f, 0, 0}, 0};
    const std::vector<CandidatoTiro> candidatos{
        {0, {-0.48f, 0, -0.6f}, 300.f},  // the football into its own goal
        {1, {1.f, 0, 0}, 400.f},         // into the rival ball first
        {1, {0, 0, -1.f}, 150.f},        // the football untouched
    };
    std::vector<OpcionTiro> todas;
    const OpcionTiro o = elector.ElegirEntre(mesa, candidatos, &todas);
    ASSERT_EQ(todas.size(), 3u);
    EXPECT_TRUE(todas[0].resultado.EsGolEnContra()) << Describir(todas[0].resultado);
    int mejorFalta = -1;
    for (const OpcionTiro& t : todas) {
        EXPECT_NE(t.clase, 0) << Describir(t.resultado);
        if (t.clase == 1 && (mejorFalta < 0 || t.puntuacion > todas[size_t(mejorFalta)].puntuacion))
            mejorFalta = t.indice;
    }
    EXPECT_EQ(o.clase, 1);
    EXPECT_EQ(o.indice, mejorFalta);
}

// Over a few tables and the candidates a small budget buys: never an own goal or a foul when a clean
// shot was among them, never an own goal when a foul was.
TEST(ElectorTiro, NuncaPeorQueLoQueProbo) {
    const SimuladorTiro sim = Simulador();
    const ElectorTiro elector(sim, 12, 5);
    const EstadoMesa mesas[] = {
        kMesaConGol,
        {{{{-2.4f, 0, 0.6f}, 0}, {{-1.f, 0, -1.2f}, 0}, {{-2.f, 0, 0}, 1}}, {-3.f, 0, 0.2f}, 0},
        {{{{1.f, 0, 1.f}, 1}, {{2.f, 0, -1.f}, 1}, {{0.5f, 0, 0}, 0}}, {1.4f, 0, 0.2f}, 1},
    };
    for (const EstadoMesa& mesa : mesas) {
        std::vector<OpcionTiro> todas;
        const OpcionTiro o = elector.ElegirEntre(mesa, elector.Candidatos(mesa), &todas);
        ASSERT_EQ(todas.size(), 12u);
        for (const OpcionTiro& t : todas) EXPECT_LE(o.clase, t.clase);
        for (const OpcionTiro& t : todas) EXPECT_EQ(mesa.bolas[size_t(t.tiro.bola)].dueno, mesa.tirador);
    }
}

TEST(ElectorTiro, MismaSemillaMismaEleccion) {
    const auto elegir = [](uint64_t semilla) {
        const SimuladorTiro sim = Simulador(semilla);
        return ElectorTiro(sim, 20, semilla).Elegir(kMesaConGol);
    };
    const OpcionTiro a = elegir(9), b = elegir(9);
    EXPECT_EQ(a.indice, b.indice);
    EXPECT_EQ(a.tiro.bola, b.tiro.bola);
    EXPECT_EQ(a.tiro.direccion, b.tiro.direccion);
    EXPECT_EQ(a.tiro.potencia, b.tiro.potencia);
    EXPECT_EQ(a.resultado.futbolFinal, b.resultado.futbolFinal);
    EXPECT_EQ(a.resultado.bolasFinal, b.resultado.bolasFinal);
    // The seed varies only the candidates past the fixed aims.
    const SimuladorTiro sim = Simulador();
    const auto c9 = ElectorTiro(sim, 40, 9).Candidatos(kMesaConGol);
    const auto c10 = ElectorTiro(sim, 40, 10).Candidatos(kMesaConGol);
    ASSERT_EQ(c9.size(), 40u);
    EXPECT_EQ(c9[0].direccion, c10[0].direccion);
    EXPECT_NE(c9.back().direccion, c10.back().direccion);
}

TEST(ElectorTiro, SinBolaPropiaNoHayTiro) {
    const SimuladorTiro sim = Simulador();
    const EstadoMesa mesa{{{{1.f, 0, 1.f}, 1}}, {0, 0, 0}, 0};
    EXPECT_TRUE(ElectorTiro(sim, 10, 1).Candidatos(mesa).empty());
    EXPECT_EQ(ElectorTiro(sim, 10, 1).Elegir(mesa).indice, -1);
}

}  // namespace
}  // namespace tg::test

// Whole online matches played by two headless tacogol programs against tacogol-server on a free
// loopback port (started here, ended by its pid), each program driven by its own script
// (tests/e2e/scripts/online_*.txt): from the lobby through the placement to the final whistle, new and
// resumed, and through the loopback impairment proxy at real time. Both programs' dumps agree after
// every prefix of handled calls and end with the same winner.
//
// The poor line plays the whole match at real time (about two minutes): a ball in a goal stops the
// striker's table at once, so the scripted shots meet the same table whatever the line's delay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../net/ImpairmentProxy.h"
#include "../net/LocalProcess.h"
#include "../support/AcuerdoEnDumps.h"
#include "../support/CarpetaDePrueba.h"
#include "../support/GuionesOnline.h"
#include "../support/ProgramaTacogol.h"

namespace tg::test {
namespace {

namespace fs = std::filesystem;

class PartidoOnlinePrograma : public ::testing::Test {
  protected:
    void SetUp() override {
        // No advertisement covers the match screen (the scripts tap through it as a player would).
        std::ofstream(dir_ / "settings.json") << R"({"ads": {"failLoads": true}})";
    }

    // The host (seed 3) and the guest (seed 4) on `port`, each with its own store; both run to their end.
    void Jugar(const std::string& anfitrion, const std::string& invitado, uint16_t port, int escala = 4) {
        a_ =
            ProgramaTacogol::Lanzar(dir_, "host", anfitrion, ArgumentosOnline(dir_, "host", 3, port, escala));
        b_ = ProgramaTacogol::Lanzar(dir_, "guest", invitado,
                                     ArgumentosOnline(dir_, "guest", 4, port, escala));
        ProgramaTacogol::TerminarAmbos(a_, b_);
        EXPECT_EQ(b_.status, 0) << b_.log;
        ASSERT_EQ(a_.status, 0) << a_.log;
    }

    // Both played the whole match: side 2 wins 2-0, after side 1's own ball left the match, a ball of
    // side 1 was put down again and side 1's goal was taken back by its foul.
    void ExpectPartidoEntero(size_t turnos = 6) {
        EXPECT_GE(ExpectAcuerdoEnDumps(a_.dumps, b_.dumps), turnos);
        const std::vector<std::string> lineas[2] = {Lineas(a_.log), Lineas(b_.log)};
        for (int k : {0, 1}) {
            SCOPED_TRACE(k == 0 ? "host" : "guest");
            const std::vector<nlohmann::json>& d = k == 0 ? a_.dumps : b_.dumps;
            ASSERT_FALSE(d.empty());
            EXPECT_EQ(GanadorEnDump(d.back()), 2);
            EXPECT_EQ(d.back()["match"]["sides"][0]["score"], 0);
            EXPECT_EQ(d.back()["match"]["sides"][0]["ballsOnTable"], 2) << "its own ball left the match";
            EXPECT_EQ(Cuantas(lineas[k], "Falta Propia"), 1u);
            EXPECT_EQ(Cuantas(lineas[k], "Falta Al rival"), 1u);
        }
        EXPECT_EQ(Cuantas(lineas[0], "Gol A FAVOR"), 1u) << "side 1's goal, annulled";
        EXPECT_EQ(Cuantas(lineas[1], "Gol A FAVOR"), 2u);
        EXPECT_EQ(Cuantas(lineas[0], "FALTA no toco balon"), 1u);
    }

    CarpetaDePrueba carpeta_{"tacogol-online"};
    const fs::path& dir_ = carpeta_.path();
    ProgramaTacogol a_, b_;
};

TEST_F(PartidoOnlinePrograma, TwoProgramsPlayAWholeMatchToTheFinalWhistle) {
    net::test::ServerProcess server;
    ASSERT_TRUE(server.running());
    Jugar(guiones::Anfitrion(), guiones::Invitado(), server.port());
    ExpectPartidoEntero();
    EXPECT_EQ(server.Stop(), 0);
}

TEST_F(PartidoOnlinePrograma, TheHostSavesAfterThePlacementAndBothResumeInANewRoom) {
    net::test::ServerProcess server;
    ASSERT_TRUE(server.running());
    Jugar(guiones::AnfitrionGuarda(), guiones::InvitadoHastaGuardar(), server.port());
    EXPECT_NE(a_.log.find("Datos Guardados"), std::string::npos);
    // The same stores: the host's holds the online record.
    Jugar(guiones::AnfitrionReanuda(), guiones::InvitadoReanuda(), server.port());
    ASSERT_FALSE(a_.dumps.empty());
    EXPECT_TRUE(a_.dumps.front()["juego"]["CargarPartida"].get<bool>());
    ExpectPartidoEntero();
    EXPECT_EQ(server.Stop(), 0);
}

// Side 1 strikes its ball through its other ball into side 2's balls lined up behind the football,
// which goes into its own goal: the own goal counts for side 2 and the shot is also the foul of not
// touching the football; both programs agree all along, and side 2 wins 2-0.
TEST_F(PartidoOnlinePrograma, AnOwnGoalWithNoBallOfTheStrikerOnTheFootballCountsAndIsAFoul) {
    net::test::ServerProcess server;
    ASSERT_TRUE(server.running());
    Jugar(guiones::AnfitrionGolEnContra(), guiones::InvitadoGolEnContra(), server.port());
    EXPECT_GE(ExpectAcuerdoEnDumps(a_.dumps, b_.dumps), 4u);
    const std::vector<std::string> lineas[2] = {Lineas(a_.log), Lineas(b_.log)};
    EXPECT_EQ(Cuantas(lineas[0], "Gol en Contra comprobado"), 1u) << "judged by the striker alone";
    EXPECT_EQ(Cuantas(lineas[1], "Gol en Contra"), 0u);
    EXPECT_EQ(Cuantas(lineas[0], "FALTA no toco balon"), 2u) << "the miss, then the own goal";
    for (const ProgramaTacogol* p : {&a_, &b_}) {
        ASSERT_FALSE(p->dumps.empty());
        EXPECT_EQ(GanadorEnDump(p->dumps.back()), 2);
        EXPECT_EQ(p->dumps.back()["match"]["sides"][0]["score"], 0);
        EXPECT_EQ(p->dumps.back()["match"]["sides"][1]["score"], 2) << "the own goal stands";
    }
    EXPECT_EQ(server.Stop(), 0);
}

// 150 ms of round trip, 30 ms of jitter and 2 % loss each way, at real time: the game's 2-second
// windows hold and both programs still agree.
TEST_F(PartidoOnlinePrograma, ThroughThePoorNetworkProxyAtRealTime) {
    net::test::ServerProcess server;
    ASSERT_TRUE(server.running());
    net::test::ImpairmentProxy proxy(server.port(), {.delayMs = 75, .jitterMs = 30, .loss = 0.02});
    Jugar(guiones::Anfitrion(), guiones::Invitado(), proxy.port(), 1);
    ExpectPartidoEntero();
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace tg::test

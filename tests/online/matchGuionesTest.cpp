// The scripts of the two tacogol programs of an online match (tests/e2e/scripts/online_*.txt), played
// by two worlds in one process on the in-memory room service: the same whole match as the programs
// against tacogol-server, on virtual time. Both clients agree after every prefix of handled calls,
// the goal taken back by a foul is annulled before the turn passes, and a match saved after its
// placement and resumed in a new room plays to the same end.
#include "../support/AcuerdoEnDumps.h"
#include "../support/GuionesOnline.h"
#include "matchGuiones.h"

namespace tg::test {
namespace {

class GuionesEnProceso : public ::testing::Test {
  protected:
    PreferencesStore prefsAnfitrion = PreferencesStore::InMemory();
    PreferencesStore prefsInvitado = PreferencesStore::InMemory();
    std::vector<std::string> llamadas[2];  // the host's and the guest's handled calls, in order

    std::vector<nlohmann::json> dumps[2];
    std::vector<std::string> lineas[2];

    // Plays the two scripts to their end; the world seeds are the programs' --seed values.
    void Jugar(const std::string& anfitrion, const std::string& invitado, Degradacion linea = {}) {
        net::LoopbackNetwork red{{}, [](std::string_view) {}};
        ProgramaEnProceso a(red, 3, prefsAnfitrion, anfitrion, linea);
        ProgramaEnProceso b(red, 4, prefsInvitado, invitado, linea);
        int i = 0;
        for (ProgramaEnProceso* p : {&a, &b}) {
            std::vector<std::string>& lista = llamadas[i++];
            lista.clear();
            p->red().objects().SetTap([&lista](int32_t, std::string_view m) {
                if (m != "EstadoReposo") lista.emplace_back(m);
            });
        }
        EXPECT_TRUE(JugarGuiones(red, a, b));
        for (ProgramaEnProceso* p : {&a, &b}) p->red().objects().SetTap({});
        dumps[0] = a.Dumps();
        dumps[1] = b.Dumps();
        lineas[0] = a.w.console().recorded();
        lineas[1] = b.w.console().recorded();
    }
    // From position `desde` of a client's handled calls on, `antes` comes before `despues`.
    bool Precede(int k, const std::string& antes, const std::string& despues, size_t desde) const {
        for (size_t i = desde; i < llamadas[k].size(); ++i) {
            if (llamadas[k][i] == antes) return true;
            if (llamadas[k][i] == despues) return false;
        }
        return false;
    }
};

TEST_F(GuionesEnProceso, TheWholeMatchPlaysToSide2sWinWithBothClientsAgreeing) {
    Jugar(guiones::Anfitrion(), guiones::Invitado());
    EXPECT_GE(ExpectAcuerdoEnDumps(dumps[0], dumps[1]), 6u) << "a dump of each client after each turn";
    for (int k : {0, 1}) {
        SCOPED_TRACE(k == 0 ? "host" : "guest");
        ASSERT_FALSE(dumps[k].empty());
        EXPECT_EQ(GanadorEnDump(dumps[k].back()), 2);
        EXPECT_EQ(dumps[k].back()["match"]["sides"][0]["score"], 0) << "side 1's goal was taken back";
        EXPECT_EQ(dumps[k].back()["match"]["sides"][0]["ballsOnTable"], 2) << "its own ball left the match";
        EXPECT_EQ(dumps[k].back()["match"]["sides"][1]["ballsOnTable"], 3);
        EXPECT_EQ(Cuantas(lineas[k], "Falta Propia"), 1u);
        EXPECT_EQ(Cuantas(lineas[k], "Falta Al rival"), 1u);
        // Side 1's goal through side 2's ball: counted, then annulled before the turn passes.
        const auto gol = std::find(llamadas[k].begin(), llamadas[k].end(), "Gol");
        ASSERT_NE(gol, llamadas[k].end());
        EXPECT_TRUE(Precede(k, "AnularGol", "PasarTurno", size_t(gol - llamadas[k].begin())));
        EXPECT_EQ(std::count(llamadas[k].begin(), llamadas[k].end(), "Gol"), 3);
        EXPECT_EQ(std::count(llamadas[k].begin(), llamadas[k].end(), "AnularGol"), 1);
        // Each goal makes both clients ask for the winner check.
        EXPECT_EQ(std::count(llamadas[k].begin(), llamadas[k].end(), "ComprobarGanador"), 6);
    }
    EXPECT_EQ(llamadas[0], llamadas[1]) << "one order of calls on both clients";
    // Only the striker judges: the host's goal and fouls come from the host, the guest's from the guest.
    EXPECT_EQ(Cuantas(lineas[0], "Gol A FAVOR"), 1u);
    EXPECT_EQ(Cuantas(lineas[1], "Gol A FAVOR"), 2u);
    EXPECT_EQ(Cuantas(lineas[0], "FALTA no toco balon"), 1u);
    EXPECT_EQ(Cuantas(lineas[1], "FALTA no toco balon"), 0u);
}

// The short match with side 1's own goal, on a clean line and on a poor one: the kick-off at the
// judgement, then the no-touch foul, the turn passing and side 2's double turn; nothing takes the own
// goal back.
class GolEnContraEnProceso : public GuionesEnProceso, public ::testing::WithParamInterface<Degradacion> {};

INSTANTIATE_TEST_SUITE_P(Lineas, GolEnContraEnProceso,
                         ::testing::Values(Degradacion{},
                                           Degradacion{.rtt = 0.15, .jitter = 0.03, .loss = 0.02}),
                         [](const auto& i) {
                             return std::string(i.param.rtt > 0 ? "PoorLine" : "CleanLine");
                         });

TEST_P(GolEnContraEnProceso, AnOwnGoalWithoutTouchingTheFootballKicksOffThenFouls) {
    Jugar(guiones::AnfitrionGolEnContra(), guiones::InvitadoGolEnContra(), GetParam());
    EXPECT_GE(ExpectAcuerdoEnDumps(dumps[0], dumps[1]), 4u);
    for (int k : {0, 1}) {
        SCOPED_TRACE(k == 0 ? "host" : "guest");
        ASSERT_FALSE(dumps[k].empty());
        EXPECT_EQ(GanadorEnDump(dumps[k].back()), 2);
        EXPECT_EQ(dumps[k].back()["match"]["sides"][1]["score"], 2);
        const auto contra = std::find(llamadas[k].begin(), llamadas[k].end(), "GolEnContra");
        ASSERT_NE(contra, llamadas[k].end());
        EXPECT_EQ(std::count(contra, llamadas[k].end(), "GolEnContra"), 1);
        const size_t desde = size_t(contra - llamadas[k].begin());
        EXPECT_TRUE(Precede(k, "SaqueDelMedio", "Falta2", desde));
        EXPECT_TRUE(Precede(k, "Falta2", "PasarTurno", desde));
        EXPECT_TRUE(Precede(k, "PasarTurno", "DarDobleTurnoAP2", desde));
        EXPECT_EQ(std::find(contra, llamadas[k].end(), "AnularGol"), llamadas[k].end());
    }
    EXPECT_EQ(llamadas[0], llamadas[1]);
    EXPECT_EQ(Cuantas(lineas[0], "Gol en Contra comprobado"), 1u);
    EXPECT_EQ(Cuantas(lineas[1], "Gol en Contra"), 0u) << "only the striker judges";
}

TEST_F(GuionesEnProceso, AMatchSavedAfterItsPlacementResumesInANewRoomAndPlaysToTheSameEnd) {
    Jugar(guiones::AnfitrionGuarda(), guiones::InvitadoHastaGuardar());
    EXPECT_EQ(Cuantas(lineas[0], "Datos Guardados"), 1u);
    EXPECT_EQ(prefsAnfitrion.GetInt("PlayerGanadorModoOnline", 0), 1);
    EXPECT_EQ(prefsAnfitrion.GetInt("NumeroBolasModoOnline", 0), 3);

    Jugar(guiones::AnfitrionReanuda(), guiones::InvitadoReanuda());
    ASSERT_FALSE(dumps[0].empty());
    EXPECT_TRUE(dumps[0].front()["juego"]["CargarPartida"].get<bool>()) << "the host resumed";
    EXPECT_GE(ExpectAcuerdoEnDumps(dumps[0], dumps[1]), 6u);
    for (int k : {0, 1}) {
        SCOPED_TRACE(k == 0 ? "host" : "guest");
        ASSERT_FALSE(dumps[k].empty());
        EXPECT_EQ(std::count(llamadas[k].begin(), llamadas[k].end(), "SetNumBolas"), 0) << "a resumed match";
        EXPECT_EQ(std::count(llamadas[k].begin(), llamadas[k].end(), "SetDatosBolas"), 3);
        EXPECT_EQ(GanadorEnDump(dumps[k].back()), 2);
        EXPECT_EQ(Cuantas(lineas[k], "Falta Propia"), 1u);
        EXPECT_EQ(Cuantas(lineas[k], "Falta Al rival"), 1u);
    }
    EXPECT_EQ(llamadas[0], llamadas[1]);
}

// The same scripts with 150 ms of round trip, 30 ms of jitter and 2 % loss of body states on each
// player's line, in game time: the whole match plays to the same end, both clients agreeing all along.
// (The striker stops its table the moment a ball is in a goal, so the line's delay moves no body.)
TEST_F(GuionesEnProceso, ThroughAPoorLineTheWholeMatchPlaysToTheSameEnd) {
    Jugar(guiones::Anfitrion(), guiones::Invitado(), {.rtt = 0.15, .jitter = 0.03, .loss = 0.02});
    EXPECT_GE(ExpectAcuerdoEnDumps(dumps[0], dumps[1]), 6u);
    for (int k : {0, 1}) {
        SCOPED_TRACE(k == 0 ? "host" : "guest");
        ASSERT_FALSE(dumps[k].empty());
        EXPECT_EQ(GanadorEnDump(dumps[k].back()), 2);
        EXPECT_EQ(dumps[k].back()["match"]["sides"][0]["ballsOnTable"], 2);
        EXPECT_EQ(Cuantas(lineas[k], "Falta Propia"), 1u);
        EXPECT_EQ(Cuantas(lineas[k], "Falta Al rival"), 1u);
        EXPECT_EQ(std::count(llamadas[k].begin(), llamadas[k].end(), "AnularGol"), 1);
    }
    EXPECT_EQ(llamadas[0], llamadas[1]);
}

}  // namespace
}  // namespace tg::test

// End to end: tacogol-server on a free loopback port and two headless tacogol programs on a paced clock,
// each driven by its own script. The host creates a room, the guest finds it in the list and joins, and
// changes its colour, which both then hold; the host starts, both show the toss with the same winner,
// and both load the online match. The server is ended by its pid.
#include <gtest/gtest.h>

#include <filesystem>

#include "../net/LocalProcess.h"
#include "../support/CarpetaDePrueba.h"
#include "../support/ProgramaTacogol.h"

namespace {

namespace fs = std::filesystem;
using Cliente = tg::test::ProgramaTacogol;
using tg::test::ActivoEnDump;
using tg::test::TextoEnDump;

class LobbyProgram : public ::testing::Test {
  protected:
    // Starts a headless tacogol on the server with that script; it runs while the test goes on.
    Cliente Lanzar(const std::string& nombre, const std::string& script, uint16_t port) {
        return Cliente::Lanzar(dir_, nombre, script,
                               "--seed 3 --time-scale 4 --server 127.0.0.1:" + std::to_string(port) +
                                   " --prefs '" + (dir_ / (nombre + ".db")).string() + "'");
    }

    tg::test::CarpetaDePrueba carpeta_{"tacogol-lobby"};
    const fs::path& dir_ = carpeta_.path();
};

TEST_F(LobbyProgram, TwoProgramsMeetInARoomShareTheColourAndTheTossAndLoadTheMatch) {
    tg::net::test::ServerProcess server;
    ASSERT_TRUE(server.running());
    Cliente anfitrion = Lanzar("host", R"(expect 20 connected as user
click OnlineBtn
wait 1
type InputNickName Ana
type InputNombreSala Mesa
click CrearSalaBtn
expect 20 joined room as member 1
wait 16
click IniciarBtn
expect 10 Ganador del sorteo
dump
wait 10
dump
quit
)",
                               server.port());
    Cliente invitado = Lanzar("guest", R"(expect 20 connected as user
click OnlineBtn
wait 1
type InputNickName Beto
expect 30 Hay una sala en roomlist
click SalaSlot
expect 20 joined room as member 2
click ColorSiguienteP2SalaBtn
expect 40 Ganador del sorteo
dump
wait 10
dump
quit
)",
                              server.port());
    Cliente::TerminarAmbos(anfitrion, invitado);
    ASSERT_EQ(anfitrion.status, 0) << anfitrion.log;
    ASSERT_EQ(invitado.status, 0) << invitado.log;
    ASSERT_EQ(anfitrion.dumps.size(), 2u);
    ASSERT_EQ(invitado.dumps.size(), 2u);
    EXPECT_NE(anfitrion.log.find("Sala creada: Mesa"), std::string::npos);
    EXPECT_NE(invitado.log.find("entro a sala :Mesa"), std::string::npos);

    // The toss, on both: the same winner, named by the room's nicknames.
    const nlohmann::json& a = anfitrion.dumps[0];
    const nlohmann::json& b = invitado.dumps[0];
    const int ganador = a["juego"]["PlayerGanador"];
    ASSERT_TRUE(ganador == 1 || ganador == 2);
    EXPECT_EQ(b["juego"]["PlayerGanador"], ganador);
    for (const nlohmann::json* d : {&a, &b}) {
        EXPECT_TRUE(ActivoEnDump(*d, "MonedaGO"));
        EXPECT_EQ(TextoEnDump(*d, "PlayerGanador"), ganador == 1 ? "Ana" : "Beto");
        EXPECT_EQ(TextoEnDump(*d, "PlayerPerdedor"), ganador == 1 ? "Beto" : "Ana");
        EXPECT_EQ((*d)["juego"]["ColorP2"], 2) << "the guest's colour on both";
    }
    EXPECT_TRUE(a["network"]["isHost"].get<bool>());
    EXPECT_FALSE(b["network"]["isHost"].get<bool>());
    EXPECT_EQ(a["network"]["room"]["members"].size(), 2u);

    // Eight seconds after the start: both in the online match.
    EXPECT_EQ(anfitrion.dumps[1]["scene"], 1) << anfitrion.log;
    EXPECT_EQ(invitado.dumps[1]["scene"], 1) << invitado.log;
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace

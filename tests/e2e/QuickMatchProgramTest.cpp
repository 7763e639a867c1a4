// Two headless tacogol programs against tacogol-server on a free loopback port (started here, ended by
// its pid), each driven by its own script (tests/e2e/scripts/quick_match_*.txt): both ask for a quick
// match from the lobby, are put in one room with the earlier one hosting, see the same toss, and load
// the online match with the game's default match on the stadium the host drew.
#include <gtest/gtest.h>

#include <fstream>

#include "../net/LocalProcess.h"
#include "../support/CarpetaDePrueba.h"
#include "../support/GuionesOnline.h"
#include "../support/ProgramaTacogol.h"

namespace tg::test {
namespace {

TEST(QuickMatchPrograms, TwoProgramsAskForAQuickMatchMeetAndLoadTheSameMatch) {
    CarpetaDePrueba carpeta{"tacogol-quick"};
    const std::filesystem::path& dir = carpeta.path();
    std::ofstream(dir / "settings.json") << R"({"ads": {"failLoads": true}})";
    net::test::ServerProcess server;
    ASSERT_TRUE(server.running());
    auto args = [&](const std::string& nombre, int seed) {
        return ArgumentosOnline(dir, nombre, seed, server.port());
    };
    ProgramaTacogol a =
        ProgramaTacogol::Lanzar(dir, "first", guiones::Leer("quick_match_first.txt"), args("first", 3));
    ProgramaTacogol b =
        ProgramaTacogol::Lanzar(dir, "second", guiones::Leer("quick_match_second.txt"), args("second", 4));
    ProgramaTacogol::TerminarAmbos(a, b);
    ASSERT_EQ(a.status, 0) << a.log;
    ASSERT_EQ(b.status, 0) << b.log;
    ASSERT_FALSE(a.dumps.empty());
    ASSERT_FALSE(b.dumps.empty());
    const nlohmann::json& da = a.dumps.back();
    const nlohmann::json& db = b.dumps.back();
    EXPECT_EQ(da["network"]["room"]["name"], db["network"]["room"]["name"]);
    EXPECT_EQ(da["network"]["isHost"], true);
    EXPECT_EQ(db["network"]["isHost"], false);
    EXPECT_EQ(da["juego"]["EstadioIndex"], db["juego"]["EstadioIndex"]);
    EXPECT_EQ(da["juego"]["PlayerGanador"], db["juego"]["PlayerGanador"]);
    for (const nlohmann::json* d : {&da, &db}) {
        EXPECT_EQ((*d)["scene"], 1) << "the online match";
        EXPECT_EQ((*d)["juego"]["GolesParaGanar"], 3);
        EXPECT_EQ((*d)["juego"]["NumeroBolas"], 5);
    }
    EXPECT_NE(server.Log().find("quick match: users"), std::string::npos) << server.Log();
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace tg::test

// End to end: tacogol-server on a free loopback port and two headless tacogol programs on a paced clock,
// each driven by its own script. The host creates a room, the guest finds it in the list and joins, and
// changes its colour, which both then hold; the host starts, both show the toss with the same winner,
// and both load the online match. The server is ended by its pid.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "../net/LocalProcess.h"

namespace {

namespace fs = std::filesystem;

struct Cliente {
    FILE* pipe = nullptr;
    fs::path err;
    int status = -1;
    std::string out, log;
    std::vector<nlohmann::json> dumps;

    void Terminar() {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
        const int st = ::pclose(pipe);
        status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        std::ifstream e(err);
        std::stringstream ss;
        ss << e.rdbuf();
        log = ss.str();
        std::istringstream lines(out);
        for (std::string l; std::getline(lines, l);)
            if (!l.empty() && l[0] == '{') dumps.push_back(nlohmann::json::parse(l));
    }
};

// The text of the widget named `name` in a dump, and whether it is shown.
std::string Texto(const nlohmann::json& dump, const std::string& name) {
    for (const auto& w : dump["widgets"])
        if (w["name"] == name) return w.value("text", std::string());
    return "<none>";
}
bool Activo(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return o["active"].get<bool>();
    return false;
}

class LobbyProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tacogol-lobby-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts a headless tacogol on the server with that script; it runs while the test goes on.
    Cliente Lanzar(const std::string& nombre, const std::string& script, uint16_t port) {
        const fs::path s = dir_ / (nombre + ".txt");
        std::ofstream(s) << script;
        Cliente c;
        c.err = dir_ / (nombre + ".err");
        const std::string cmd =
            std::string(TG_TEST_BINARY_DIR) + "/tacogol --headless --seed 3 --time-scale 4" +
            " --server 127.0.0.1:" + std::to_string(port) + " --prefs '" +
            (dir_ / (nombre + ".db")).string() + "' --script '" + s.string() + "' 2>'" + c.err.string() + "'";
        c.pipe = ::popen(cmd.c_str(), "r");
        return c;
    }

    fs::path dir_;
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
    // Both outputs are read at once: a dump is larger than a pipe holds, and a client blocked on its
    // output would stop its clock.
    std::thread leer([&] { anfitrion.Terminar(); });
    invitado.Terminar();
    leer.join();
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
        EXPECT_TRUE(Activo(*d, "MonedaGO"));
        EXPECT_EQ(Texto(*d, "PlayerGanador"), ganador == 1 ? "Ana" : "Beto");
        EXPECT_EQ(Texto(*d, "PlayerPerdedor"), ganador == 1 ? "Beto" : "Ana");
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

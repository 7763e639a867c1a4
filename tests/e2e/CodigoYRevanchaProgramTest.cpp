// Two headless tacogol programs against tacogol-server on a free loopback port (started here, ended by
// its pid): the host creates a room and its dump tells the room's invite code; the guest, started only
// then, types that code into "InputCodigoSala" and presses "UnirsePorCodigoBtn", and they play the
// short whole match of online_own_goal_*.txt. At its final whistle both press "Revancha": the match
// starts again in the same room with the sides swapped, so the guest now plays side 1 (the host's part
// of the first match) and the host side 2, to a final whistle of its own on which both agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../net/LocalProcess.h"
#include "../support/AcuerdoEnDumps.h"
#include "../support/CarpetaDePrueba.h"
#include "../support/GuionesOnline.h"
#include "../support/ProgramaTacogol.h"

namespace tg::test {
namespace {

namespace fs = std::filesystem;

// `texto` with `antes` (which it must hold) replaced by `despues`.
std::string Cambiar(std::string texto, const std::string& antes, const std::string& despues) {
    const size_t i = texto.find(antes);
    EXPECT_NE(i, std::string::npos) << antes;
    return i == std::string::npos ? texto : texto.replace(i, antes.size(), despues);
}

// The text from the line that starts with `marca` to the script's last "quit", and the text before that.
std::string Tramo(const std::string& texto, const std::string& marca) {
    const size_t i = texto.find(marca);
    EXPECT_NE(i, std::string::npos) << marca;
    return texto.substr(i, texto.rfind("quit\n") - i);
}
std::string SinQuit(const std::string& texto) {
    return texto.substr(0, texto.rfind("quit\n"));
}

const char* const kJuegaLado1 = "# one ball a turn, side 1 first";
const char* const kJuegaLado2 = "# one ball a turn, after side 1's";

// The host: the room, a dump with its code, the guest's wait, the first match as side 1, then the
// rematch as side 2.
std::string GuionAnfitrion() {
    const std::string h = guiones::AnfitrionGolEnContra();
    const std::string g = guiones::InvitadoGolEnContra();
    return Cambiar(SinQuit(h), "# the guest joins meanwhile\nwait 14\n",
                   "dump\n# the guest joins by the code meanwhile\nwait 30\n") +
           "click RevanchaBtn\nexpect 10 Revancha pedida\nexpect 60 Revancha: empieza\n" +
           Tramo(g, kJuegaLado2) + "quit\n";
}

// The guest: the code typed, the first match as side 2, then the rematch as side 1 once its screen
// blocker has lifted.
std::string GuionInvitado(const std::string& codigo) {
    const std::string h = guiones::AnfitrionGolEnContra();
    const std::string g = guiones::InvitadoGolEnContra();
    return Cambiar(SinQuit(g), "expect 30 Hay una sala en roomlist\nclick SalaSlot\n",
                   "type InputCodigoSala " + codigo + "\nclick UnirsePorCodigoBtn\n") +
           "click RevanchaBtn\nexpect 60 Revancha: empieza\nwait 6\n" + Tramo(h, kJuegaLado1) + "quit\n";
}

// The code in the first dump of the program's output that tells one; reads the output (kept in `out`)
// until then.
std::string CodigoDe(ProgramaTacogol& p) {
    char linea[1 << 16];
    std::string parcial;
    while (fgets(linea, sizeof linea, p.pipe)) {
        p.out += linea;
        parcial += linea;
        if (parcial.empty() || parcial.back() != '\n') continue;
        const std::string l = std::move(parcial);
        parcial.clear();
        if (l[0] != '{') continue;
        const nlohmann::json d = nlohmann::json::parse(l, nullptr, false);
        if (d.is_discarded() || !d.contains("network") || !d["network"]["room"].is_object()) continue;
        const std::string codigo = d["network"]["room"].value("code", std::string());
        if (!codigo.empty()) return codigo;
    }
    return {};
}

// The dumps of finished matches, in order.
std::vector<nlohmann::json> Finales(const std::vector<nlohmann::json>& dumps) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& d : dumps)
        if (GanadorEnDump(d) != 0) out.push_back(d);
    return out;
}

TEST(CodigoYRevanchaPrograma, AFriendJoinsByTheTypedCodeTheyPlayThenRematchWithTheSidesSwapped) {
    CarpetaDePrueba carpeta("tacogol-revancha");
    const fs::path& dir = carpeta.path();
    std::ofstream(dir / "settings.json") << R"({"ads": {"failLoads": true}})";
    net::test::ServerProcess server;
    ASSERT_TRUE(server.running());
    auto args = [&](const std::string& nombre, int seed) {
        return ArgumentosOnline(dir, nombre, seed, server.port());
    };
    ProgramaTacogol a = ProgramaTacogol::Lanzar(dir, "host", GuionAnfitrion(), args("host", 3));
    const std::string codigo = CodigoDe(a);
    ASSERT_EQ(codigo.size(), 6u) << a.out;
    ProgramaTacogol b = ProgramaTacogol::Lanzar(dir, "guest", GuionInvitado(codigo), args("guest", 4));
    ProgramaTacogol::TerminarAmbos(a, b);
    EXPECT_EQ(b.status, 0) << b.log;
    ASSERT_EQ(a.status, 0) << a.log;

    EXPECT_NE(b.log.find("entro a sala por codigo"), std::string::npos) << b.log;
    EXPECT_NE(b.log.find("joined room as member 2"), std::string::npos);
    EXPECT_GE(ExpectAcuerdoEnDumps(a.dumps, b.dumps), 8u);
    for (const ProgramaTacogol* p : {&a, &b}) {
        SCOPED_TRACE(p == &a ? "host" : "guest");
        EXPECT_EQ(Cuantas(Lineas(p->log), "Revancha: empieza"), 1u);
        EXPECT_EQ(Cuantas(Lineas(p->log), "Ganador del sorteo"), 1u) << "no toss for the rematch";
        const std::vector<nlohmann::json> f = Finales(p->dumps);
        ASSERT_GE(f.size(), 2u);
        // The first match: Ana side 1, Beto side 2 wins; the rematch: Beto side 1, Ana side 2 wins.
        const nlohmann::json& primero = f.front()["match"];
        const nlohmann::json& revancha = f.back()["match"];
        EXPECT_EQ(primero["sides"][0]["name"], "Ana");
        EXPECT_EQ(primero["sides"][1]["name"], "Beto");
        EXPECT_EQ(revancha["sides"][0]["name"], "Beto");
        EXPECT_EQ(revancha["sides"][1]["name"], "Ana");
        EXPECT_EQ(GanadorEnDump(f.back()), 2);
        EXPECT_EQ(revancha["sides"][0]["score"], 0);
        EXPECT_EQ(f.back()["network"]["room"]["code"], codigo) << "the same room";
    }
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace tg::test

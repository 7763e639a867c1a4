// Two headless clients, each a world with its own ENet client, play a short online match to the final
// whistle against the real tacogol-server on a free loopback port (started here, ended by its pid), on
// a clean line and through the loopback impairment proxy, on real time (the game's 2-second windows
// rely on round trips being short in real time).
#include <gtest/gtest.h>

#include "../net/ImpairmentProxy.h"
#include "../net/LocalProcess.h"
#include "../support/PartidoCortoEnRed.h"

namespace tg::test {
namespace {

void PartidoCorto(uint16_t port, const std::string& log) {
    Cliente a(31, port, "Ana"), b(32, port, "Beto");
    ASSERT_TRUE(Jugar(a, b, 5, [&] { return a.red().connected() && b.red().connected(); })) << log;
    a.red().CreateRoom("Sala", {});
    ASSERT_TRUE(Jugar(a, b, 5, [&] { return a.red().inRoom(); }));
    b.red().JoinRoom("Sala");
    ASSERT_TRUE(Jugar(a, b, 5, [&] { return b.red().inRoom() && a.red().room()->members.size() == 2; }));
    JugarHastaElPitazo(a, b);
}

TEST(ServidorReal, AShortMatchToTheFinalWhistle) {
    net::test::ServerProcess server;
    ASSERT_TRUE(server.running());
    PartidoCorto(server.port(), server.Log());
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ServidorReal, AShortMatchThroughTheImpairmentProxy) {
    net::test::ServerProcess server;
    ASSERT_TRUE(server.running());
    net::test::ImpairmentProxy proxy(server.port(), {.delayMs = 75, .jitterMs = 30, .loss = 0.02});
    PartidoCorto(proxy.port(), server.Log());
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace tg::test

// Who may make the room's calls in the menu: the coin toss is the host's alone (a guest's toss or
// winner is refused by both clients and nothing of it shows), the second colour anyone's.
#include "Lobby.h"
#include "lobby/LlamadasSala.h"

namespace tg::test {
namespace {

TEST_F(Lobby, OnlyTheHostTossesTheCoinAndNamesTheWinner) {
    Jugador& a = Anfitrion();
    Jugador& b = Invitado();
    struct Caso {
        const char* nombre;
        std::function<bool(net::NetClient&)> enviar;
        bool soloAnfitrion;
    };
    const Caso casos[] = {
        {"the toss", [](net::NetClient& c) { return llamadasSala::kSorteoMoneda.Send(c); }, true},
        {"the winner", [](net::NetClient& c) { return llamadasSala::kElegirGanador.Send(c, int32_t(2)); },
         true},
        {"the second colour",
         [](net::NetClient& c) { return llamadasSala::kSetColorPl2RPC.Send(c, int32_t(4)); }, false},
    };
    const int ganador = a.juego().PlayerGanador;
    uint64_t rechazadas = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ASSERT_TRUE(k.enviar(b.cliente()));  // from the guest
        Frames(5);
        if (k.soloAnfitrion) ++rechazadas;
        for (Jugador* j : {&a, &b}) {
            EXPECT_EQ(j->cliente().stats().refusedCalls, rechazadas);
            if (k.soloAnfitrion) {
                EXPECT_EQ(j->Lineas("Sorteo Moneda"), 0u);
                EXPECT_EQ(j->juego().PlayerGanador, ganador);
                EXPECT_FALSE(j->Visible("MonedaGO"));
            } else {
                EXPECT_EQ(j->juego().ColorP2, 4);
            }
        }
    }
    // The host's toss runs on both.
    ASSERT_TRUE(llamadasSala::kSorteoMoneda.Send(a.cliente()));
    Frames(5);
    for (Jugador* j : {&a, &b}) {
        EXPECT_EQ(j->Lineas("Sorteo Moneda"), 1u);
        EXPECT_TRUE(j->Visible("MonedaGO"));
        EXPECT_EQ(j->cliente().stats().refusedCalls, rechazadas);
    }
}

}  // namespace
}  // namespace tg::test

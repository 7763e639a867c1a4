// Who may make each call of the online match: the service writes the sender into every call it relays,
// and both clients refuse, before anything runs, a call from a member without the right (the host's
// set-up from the guest, the side to move's decisions from the other side, a ball's spot from another
// member than its owner); the member with the right gets it run on both.
#include "matchDosMundos.h"
#include "online/EnlaceRed.h"
#include "online/LlamadasPartido.h"

namespace tg::test {
namespace {

class Derechos : public DosMundos {
  protected:
    uint64_t Rechazadas(ClienteOnline& k) { return k.red().stats().refusedCalls; }
    EnlaceRed& Enlace(ClienteOnline& k) { return *k.c().enlace(); }
    GameObject* EnMundo(ClienteOnline& k, uint32_t id) { return k.w.FindByNetworkId(id); }
};

// The host (member 1) won the toss: it plays side 1, the side to move when the scene opens; the guest
// (member 2) plays side 2.
TEST_F(Derechos, ACallFromAMemberWithoutItsRightChangesNothingOnEitherClient) {
    Conectar();
    Abrir();
    EsperarBloqueo();
    const uint32_t bola = a->Bolas(1).front()->networkId();
    struct Caso {
        const char* nombre;
        std::function<void(ClienteOnline& desde)> enviar;
        std::function<std::string(ClienteOnline&)> ver;
        std::string trasElDerecho;  // what both show once the member with the right sent it
    };
    const std::vector<Caso> casos = {
        {"the goals to win are the host's",
         [](ClienteOnline& k) { k.c().Enviar(llamadas::kSetGolesParaGanar, int32_t(3)); },
         [](ClienteOnline& k) { return std::to_string(k.c().GolesParaGanar); }, "3"},
        {"the stadium is the host's",
         [](ClienteOnline& k) { k.c().Enviar(llamadas::kSetEstadio, int32_t(1)); },
         [](ClienteOnline& k) { return std::to_string(k.juego->EstadioIndex); }, "1"},
        {"a double turn is the striker's to give",
         [](ClienteOnline& k) { k.c().Enviar(llamadas::kDarDobleTurnoAP2); },
         [](ClienteOnline& k) { return std::to_string(k.lado(2).DobleTurno); }, "1"},
        {"a goal is the striker's", [](ClienteOnline& k) { k.c().Enviar(llamadas::kGol); },
         [](ClienteOnline& k) { return std::to_string(k.lado(1).GolesActuales); }, "1"},
        {"a ball's spot is its owner's",
         [&](ClienteOnline& k) {
             Enlace(k).EnviarA(llamadas::kEstablecerPosicion, int32_t(bola), net::NetVec3{-2.5f});
         },
         [&](ClienteOnline& k) {
             return std::to_string(EnMundo(k, bola)->GetComponent<Bola>()->PosInicial.x);
         },
         std::to_string(-2.5f)},
        {"the football is the striker's to take off",
         [](ClienteOnline& k) { k.c().Enviar(llamadas::kActiveFutbol, false); },
         [](ClienteOnline& k) { return std::to_string(k.c().BolaFutbol->activeSelf()); }, "0"},
    };
    uint64_t rechazadas = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const std::string antes = k.ver(*a);
        ASSERT_EQ(k.ver(*b), antes);
        ASSERT_NE(antes, k.trasElDerecho);
        k.enviar(*b);
        Pasos(0.1);
        ++rechazadas;
        for (ClienteOnline* c : {a.get(), b.get()}) {
            EXPECT_EQ(k.ver(*c), antes) << "refused on " << (c == a.get() ? "the host" : "the guest");
            EXPECT_EQ(Rechazadas(*c), rechazadas);
        }
        k.enviar(*a);
        Pasos(0.1);
        for (ClienteOnline* c : {a.get(), b.get()}) {
            EXPECT_EQ(k.ver(*c), k.trasElDerecho) << "run on " << (c == a.get() ? "the host" : "the guest");
            EXPECT_EQ(Rechazadas(*c), rechazadas);
        }
    }
    // Anyone's: the winner check after a goal comes from both clients and runs on both.
    const uint64_t llegadas = a->red().objects().delivered();
    b->c().Enviar(llamadas::kComprobarGanador);
    Pasos(0.1);
    EXPECT_EQ(a->red().objects().delivered(), llegadas + 1);
    EXPECT_EQ(Rechazadas(*a), rechazadas);
}

TEST_F(Derechos, TheStrikerWhoPassesTheTurnFinishesItsCallsUntilTheNewStrikerMakesOne) {
    Conectar();
    Abrir();
    EsperarBloqueo();
    // Side 1's player passes the turn and gives the double turn that a foul gives, in one go.
    a->c().Enviar(llamadas::kPasarTurno);
    a->c().Enviar(llamadas::kDarDobleTurnoAP2);
    Pasos(0.1);
    for (ClienteOnline* c : {a.get(), b.get()}) {
        EXPECT_EQ(c->ladoActivo(), 2);
        EXPECT_TRUE(c->lado(2).DobleTurno) << "the call after the pass still counts";
        EXPECT_EQ(Rechazadas(*c), 0u);
        c->lado(2).DobleTurno = false;
    }
    // The new striker makes a call of its own: from now on the one before has no say.
    b->c().Enviar(llamadas::kDarDobleTurnoAP1);
    Pasos(0.1);
    a->c().Enviar(llamadas::kDarDobleTurnoAP2);
    Pasos(0.1);
    for (ClienteOnline* c : {a.get(), b.get()}) {
        EXPECT_TRUE(c->lado(1).DobleTurno);
        EXPECT_FALSE(c->lado(2).DobleTurno);
        EXPECT_EQ(Rechazadas(*c), 1u);
    }
}

}  // namespace
}  // namespace tg::test

// The order in which both clients handle the match's calls around a rival ball sent into a goal and put
// down again by its owner: the same order on both (the server's), the order the rules give, and one
// placed report per side for the first placement and one more for the re-placement.
#include "matchDosMundos.h"
#include "physics/Body.h"

namespace tg::test {
namespace {

class OrdenLlamadas : public DosMundos {
  protected:
    std::vector<std::string> llamadas[2];  // the host's and the guest's, in the order handled

    void Grabar() {
        int i = 0;
        for (ClienteOnline* k : {a.get(), b.get()}) {
            std::vector<std::string>& lista = llamadas[i++];
            // The rest spots of a shot's bodies are state, not part of the match's sequence of calls.
            k->red().objects().SetTap([&lista](int32_t, std::string_view method) {
                if (method != "EstadoReposo") lista.emplace_back(method);
            });
        }
    }
    size_t Veces(int cliente, const std::string& method) const {
        return size_t(std::count(llamadas[cliente].begin(), llamadas[cliente].end(), method));
    }
    // The calls handled since position `desde` of the host's list.
    std::vector<std::string> Desde(int cliente, size_t desde) const {
        return {llamadas[cliente].begin() + long(std::min(desde, llamadas[cliente].size())),
                llamadas[cliente].end()};
    }
    void TearDown() override {
        for (ClienteOnline* k : {a.get(), b.get()})
            if (k) k->red().objects().SetTap({});
    }
};

TEST_F(OrdenLlamadas, ARivalBallPlacedAgainGivesTheSameOrderOnBothClientsAsTheRulesSay) {
    Conectar();
    Grabar();
    Abrir();
    ColocarTodas(kColocacion1, kColocacion2);
    ASSERT_TRUE(a->c().BolasPosicionadas && b->c().BolasPosicionadas);
    for (int k : {0, 1}) {
        SCOPED_TRACE(k == 0 ? "host" : "guest");
        EXPECT_EQ(Veces(k, "Player1BolasPosM"), 1u) << "one placed report from side 1";
        EXPECT_EQ(Veces(k, "Player2BolasPosM"), 1u) << "one placed report from side 2";
        EXPECT_EQ(Veces(k, "EstablecerPosicion"), kColocacion1.size() + kColocacion2.size())
            << "one per ball put down";
    }
    const size_t antes = llamadas[0].size();
    ASSERT_EQ(llamadas[1].size(), antes);

    // Side 1 strikes away from the football; a ball of side 2 rolls into goal 2 during the shot.
    Llevar({2.2f, 0, 0});
    Tirar({2.2f, 0, 0}, {2.2f, 0, 3.f}, 60);
    Pasos(0.5);
    GameObject& rival = *Activo().Bolas(2).at(0);
    rival.GetComponent<Body>()->Halt();
    rival.SetPosition({4.25f, 0, 0.2f});
    Pasos(10.0);
    ASSERT_EQ(b->ladoActivo(), 2);
    Colocar(2.5f, 1.f, 3.0);
    ExpectAcuerdo("after the re-placement");

    // The foul, the turn to the ball's owner with its double turn, then the re-placement: the ball's
    // kick-off spot, side 2's placed report, the turn kept, the football back, and play again.
    const std::vector<std::string> reglas{
        "Falta",          "PasarTurno",   "DarDobleTurnoAP2", "EstablecerPosicion", "Player2BolasPosM",
        "ConservarTurno", "ActiveFutbol", "ComenzarPartido"};
    EXPECT_EQ(Desde(0, antes), reglas);
    EXPECT_EQ(Desde(1, antes), Desde(0, antes)) << "both clients handle the calls in one order";
    for (int k : {0, 1}) {
        EXPECT_EQ(Veces(k, "Player2BolasPosM"), 2u) << "one more report, from the side that placed again";
        EXPECT_EQ(Veces(k, "Player1BolasPosM"), 1u);
    }
}

}  // namespace
}  // namespace tg::test

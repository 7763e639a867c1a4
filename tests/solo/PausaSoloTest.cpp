// In single-player the pause menu stops the computer too: paused during its turn it neither thinks on
// nor strikes, however long the menu stays; once the menu closes it strikes.
#include "PartidoSolo.h"

namespace tg::test {
namespace {

class PausaSolo : public PartidoSolo {
  protected:
    bool AlgoRueda() {
        for (GameObject* b : w.FindObjectsWithTag("Bola"))
            if (glm::length(b->GetComponent<Body>()->velocity()) > 0.5f) return true;
        return false;
    }
};

TEST_F(PausaSolo, TheComputerNeitherThinksOnNorStrikesWhileThePauseMenuIsOpen) {
    Abrir(3);
    ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}});
    ASSERT_TRUE(Tirar({0.f, 0, 0.f}, 300.f));
    for (int i = 0; i < 500 && !BotActivo(); ++i) w.Advance(0.02);
    ASSERT_TRUE(BotActivo());
    w.AdvanceSeconds(0.1);  // the computer is thinking over its shot
    ASSERT_FALSE(AlgoRueda());
    const size_t antes = lineas().size();
    ASSERT_TRUE(host().Click("PausaBtn").ok);
    w.Advance(0.02);
    ASSERT_TRUE(w.paused());
    for (int i = 0; i < 1000; ++i) {  // 20 s of paused game time
        w.Advance(0.02);
        ASSERT_FALSE(AlgoRueda()) << "the computer struck under the pause menu";
    }
    EXPECT_EQ(lineas().size(), antes);
    EXPECT_TRUE(BotActivo());

    ASSERT_TRUE(host().Click("ContinuarBtn").ok);
    bool golpe = false;
    for (int i = 0; i < 500 && !golpe; ++i) {
        w.Advance(0.02);
        golpe = AlgoRueda();
    }
    EXPECT_TRUE(golpe) << "resumed, the computer strikes";
}

}  // namespace
}  // namespace tg::test

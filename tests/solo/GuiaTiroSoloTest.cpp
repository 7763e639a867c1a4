// The aim guide in single-player: the human's aim shows it, the computer's never does.
#include "PartidoSolo.h"
#include "match/GuiaTiro.h"

namespace tg::test {
namespace {

const GuiaTiro::Tramo& Tramo(World& w) {
    return w.Find("GuiaTiro")->GetComponent<GuiaTiro>()->tramo();
}

TEST_F(PartidoSolo, AimGuideForTheHumanNeverWhileTheComputerAims) {
    Abrir(2);
    ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, 1.8f}});
    EsperarBloqueo();
    ASSERT_TRUE(HumanoActivo());
    ASSERT_TRUE(host().Aim({0.f, 0.f, 0.f}).ok);
    w.AdvanceSeconds(0.04);
    ASSERT_TRUE(Tramo(w).visible);
    ASSERT_NE(Tramo(w).tocado, nullptr);
    EXPECT_EQ(Tramo(w).tocado->name(), "BolaFutbol");
    ASSERT_TRUE(Tirar({0.f, 0.f, 0.f}));
    EXPECT_FALSE(Tramo(w).visible);
    w.AdvanceSeconds(6.1);
    ASSERT_TRUE(BotActivo());
    for (int i = 0; i < 90 && BotActivo(); ++i) {  // its 2 s of aiming and its shot
        w.AdvanceSeconds(0.05);
        ASSERT_FALSE(Tramo(w).visible) << "the computer aims at " << i * 0.05 << " s";
    }
}

}  // namespace
}  // namespace tg::test

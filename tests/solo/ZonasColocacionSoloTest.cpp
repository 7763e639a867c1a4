// The placement zones drawn in single-player: lit on the human's screen while the human places, never
// while the computer puts its ball down or once play has started.
#include "PartidoSolo.h"

namespace tg::test {
namespace {

class ZonasSolo : public PartidoSolo {
  protected:
    bool Encendida(const char* pieza) {
        GameObject* o = w.Find(pieza);
        return o && o->activeInHierarchy();
    }
};

TEST_F(ZonasSolo, TheDrawingShowsOnlyWhileTheHumanPlaces) {
    Abrir(3);
    ReglaFija();
    EsperarBloqueo();
    const std::vector<Vec3> sitios{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
    int vistasBot = 0, muestrasBot = 0;
    for (const Vec3& at : sitios) {
        ASSERT_TRUE(HumanoActivo());
        w.AdvanceSeconds(0.1);
        EXPECT_TRUE(Encendida("ZonasColocacionVista")) << "the human places";
        EXPECT_TRUE(Encendida("ZonaLuzMitad1") && !Encendida("ZonaLuzMitad2"));
        ASSERT_TRUE(Colocar(at));
        // The computer puts its ball down about one second into its turn: the drawing stays off.
        for (int i = 0; i < 55; ++i) {
            w.AdvanceSeconds(0.02);
            if (BotActivo() && !c().BolasPosicionadas) {
                ++muestrasBot;
                vistasBot += Encendida("ZonasColocacionVista");
            }
        }
    }
    EXPECT_GT(muestrasBot, 0) << "the computer's placement was seen";
    EXPECT_EQ(vistasBot, 0);
    ASSERT_TRUE(c().BolasPosicionadas);
    EXPECT_FALSE(Encendida("ZonasColocacionVista")) << "play has started";
}

}  // namespace
}  // namespace tg::test

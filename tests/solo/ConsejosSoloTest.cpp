// The first-match hints in single-player: the human is taught on its own turns (its placements, its
// aim); the computer's placement and aim show none.
#include "../support/ConsejosEnPantalla.h"
#include "PartidoSolo.h"
#include "solo/GuardarModoUnJugador.h"

namespace tg::test {
namespace {

class ConsejosSolo : public PartidoSolo {
  protected:
    std::string Uno() { return ConsejoEnPantalla(w); }
};

TEST_F(ConsejosSolo, TheHumanIsTaughtOnItsOwnTurnsOnly) {
    Abrir(3);
    ReglaFija();
    EsperarBloqueo();
    w.AdvanceSeconds(0.1);
    ASSERT_TRUE(HumanoActivo());
    EXPECT_EQ(Uno(), "ConsejoColocar");
    const std::vector<Vec3> sitios{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
    int vistasBot = 0;
    for (const Vec3& at : sitios) {
        ASSERT_TRUE(Colocar(at));
        for (int i = 0; i < 55; ++i) {
            w.AdvanceSeconds(0.02);
            if (BotActivo()) vistasBot += !Uno().empty();
        }
    }
    EXPECT_EQ(vistasBot, 0) << "nothing while the computer places";
    ASSERT_TRUE(c().BolasPosicionadas);
    w.AdvanceSeconds(0.1);
    ASSERT_TRUE(TiroListo());
    EXPECT_EQ(Uno(), "ConsejoApuntar");
    ASSERT_TRUE(Tirar({-1.5f, 0.f, -3.f}, 60.f));
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(Uno(), "") << "nothing while the shot rolls";
}

TEST_F(ConsejosSolo, NoneForAPlayerWhoHasSeenThem) {
    prefs.SetInt(ConsejosPartido::kClaveVistos, 1);
    Abrir(3);
    ReglaFija();
    EsperarBloqueo();
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(Uno(), "");
    ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}});
    w.AdvanceSeconds(0.1);
    ASSERT_TRUE(TiroListo());
    EXPECT_EQ(Uno(), "");
}

// A resumed match has no placement: a new player is taught to aim, one who has seen the hints is not.
TEST(ConsejosReanudados, AResumedMatchTeachesANewPlayerOnlyAndNeverOneWhoHasSeenThem) {
    for (const bool vistos : {false, true}) {
        SCOPED_TRACE(vistos ? "seen" : "new player");
        PreferencesStore store = PreferencesStore::InMemory();
        {
            MundoSolo m;
            m.almacen = &store;
            m.Abrir(3);
            m.ReglaFija();
            m.ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}});
            m.w.AdvanceSeconds(0.1);
            ASSERT_TRUE(m.TiroListo());
            m.w.Find("ControladorPartido")->GetComponent<GuardarModoUnJugador>()->GuardarDatos();
        }
        if (vistos) store.SetInt(ConsejosPartido::kClaveVistos, 1);
        MundoSolo r(6);
        r.almacen = &store;
        r.Abrir(3, 3, true, /*cargar=*/true);
        r.ReglaFija();
        r.w.AdvanceSeconds(5.2);
        ASSERT_TRUE(r.TiroListo());
        EXPECT_EQ(ConsejoEnPantalla(r.w), vistos ? "" : "ConsejoApuntar");
    }
}

}  // namespace
}  // namespace tg::test

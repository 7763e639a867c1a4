// Escape in an online match, which has no pause: it brings up the way out of the match, whose exit
// asks first; Escape answers no; a yes leaves the room (the other member is left alone in it) and the
// menu follows. The table goes on meanwhile, on both clients.
#include "app/DesktopInput.h"
#include "matchDosMundos.h"

namespace tg::test {
namespace {

class EscapeOnline : public DosMundos {
  protected:
    // Escape on the guest's desktop; true when it pressed something.
    bool Back() {
        const bool clicked = DesktopInput::Of(b->w).Back();
        Paso();
        return clicked;
    }
    bool Visible(const char* name) { return b->w.Find(name) != nullptr; }
};

TEST_F(EscapeOnline, AsksWhetherToAbandonTheMatchAndAYesLeavesTheRoom) {
    Conectar();
    Abrir();
    EsperarBloqueo();
    if (Visible("AdInterstitialClose")) {
        ASSERT_TRUE(Back()) << "the opening advertisement goes first";
    }

    ASSERT_TRUE(Back());
    EXPECT_TRUE(Visible("MenuPausa"));
    EXPECT_TRUE(Back()) << "a second Escape closes it again";
    EXPECT_FALSE(Visible("MenuPausa"));

    ASSERT_TRUE(Back());
    Ok(Dedo(*b).Click("SalirBtn"));
    Pasos(0.1);
    ASSERT_TRUE(Visible("ConfirmarSalida")) << "the exit only asks";
    EXPECT_TRUE(Back()) << "Escape answers no";
    EXPECT_FALSE(Visible("ConfirmarSalida"));
    EXPECT_EQ(b->red().room()->members.size(), 2u) << "a no keeps the match";

    Ok(Dedo(*b).Click("SalirBtn"));
    Ok(Dedo(*b).Click("ConfirmarSalirBtn"));
    Pasos(0.5);
    EXPECT_FALSE(b->red().room()) << "a yes leaves the room";
    ASSERT_TRUE(a->red().room());
    EXPECT_EQ(a->red().room()->members.size(), 1u);
    Pasos(8.5);
    EXPECT_EQ(b->w.sceneIndex(), 0) << "then the menu";
}

// The online leave menu pauses nothing: opened by the striker while its shot rolls, the table goes on
// on both clients and the shot is judged as usual.
TEST_F(EscapeOnline, TheLeaveMenuKeepsTheMatchRunning) {
    Conectar();
    Abrir();
    EsperarBloqueo();
    ColocarLasDeSiempre();
    const int lado = a->ladoActivo();
    ClienteOnline& tirador = Activo();
    Tirar(kColocacion1[0], {0, 0, 0}, 120);  // touches the football, no goal
    Ok(Dedo(tirador).Click("PausaBtn"));
    Paso();
    ASSERT_TRUE(tirador.w.Find("MenuPausa"));
    EXPECT_FALSE(tirador.w.paused());
    GameObject* bola = tirador.c().playerActivo->BolaSeleccionada.get();
    ASSERT_NE(bola, nullptr);
    const Vec3 antes = bola->position();
    const double reloj = tirador.w.matchTime();
    Pasos(0.5);
    EXPECT_GT(glm::distance(bola->position(), antes), 0.01f) << "the shot rolls on under the menu";
    EXPECT_NEAR(tirador.w.matchTime() - reloj, 0.5, 1e-6);
    Pasos(7.0);
    EXPECT_NE(a->ladoActivo(), lado) << "the shot was judged behind the menu";
    ExpectAcuerdo("after the judgement");
}

}  // namespace
}  // namespace tg::test

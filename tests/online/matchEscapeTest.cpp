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

}  // namespace
}  // namespace tg::test

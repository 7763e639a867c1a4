// The main menu's guide to the game: its button opens the one-screen panel, Escape and its cross close
// it, and every paragraph is in every language and fits its box.
#include "../support/TextosQueCaben.h"
#include "Menu.h"
#include "app/UiScriptHost.h"

namespace tg::test {
namespace {

TEST_F(Menu, HowToPlayOpensTheGuideAndItClosesAgain) {
    Abrir();
    EXPECT_FALSE(Visible("PanelComoJugar"));
    Click("ComoJugarBtn");
    ASSERT_TRUE(Visible("PanelComoJugar"));
    EXPECT_EQ(Texto("TituloComoJugar"), "CÓMO JUGAR") << "Spanish when no language is stored";
    Click("CerrarComoJugarBtn");
    EXPECT_FALSE(Visible("PanelComoJugar"));
    Click("ComoJugarBtn");
    UiScriptHost host(w);
    ASSERT_TRUE(host.Key("Escape", KeyAction::Tap).ok);
    w.AdvanceSeconds(0.05);
    EXPECT_FALSE(Visible("PanelComoJugar")) << "Escape goes back";
    EXPECT_TRUE(Visible("MenuPrincipal"));
}

TEST_F(Menu, TheGuideIsInEveryLanguageAndFitsTheScreen) {
    Abrir();
    Click("ComoJugarBtn");
    w.Advance(0.02);
    IdiomaManager* m = w.Find("PanelComoJugar")->GetComponent<IdiomaManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->TextUIList.size(), 13u);  // the title, two headings, ten paragraphs
    ComprobarQueCabenEnCadaIdioma(*m, Shaper(), 15);
}

}  // namespace
}  // namespace tg::test

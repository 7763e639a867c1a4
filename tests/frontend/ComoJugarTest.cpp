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

// Side by side the controls come first in reading order: on the left, and on the right in Arabic and
// Persian, following the language as it changes; in a portrait window they stay on top.
TEST_F(Menu, TheGuidesColumnsFollowTheReadingDirection) {
    struct Case {
        const char* idioma;
        void (IdiomaManager::*poner)();
        bool derecha;
    } cases[] = {{"Spanish", &IdiomaManager::SetIdiomaEspañol, false},
                 {"Arabic", &IdiomaManager::SetIdiomaArabe, true},
                 {"Japanese", &IdiomaManager::SetIdiomaJapones, false},
                 {"Persian", &IdiomaManager::SetIdiomaPersa, true}};
    Abrir();
    Click("ComoJugarBtn");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.idioma);
        (w.Find("PanelComoJugar")->GetComponent<IdiomaManager>()->*k.poner)();
        w.Advance(0.02);
        const UiRect c1 = w.Find("ComoJugarColumna1")->GetComponent<RectTransform>()->ScreenRect();
        const UiRect c2 = w.Find("ComoJugarColumna2")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_EQ(c1.x > c2.x, k.derecha) << "the controls' column";
        EXPECT_TRUE(c1.x + c1.width <= c2.x || c2.x + c2.width <= c1.x) << "side by side";
    }
    w.SetScreenSize({720.f, 1280.f});
    w.Advance(0.02);
    const UiRect c1 = w.Find("ComoJugarColumna1")->GetComponent<RectTransform>()->ScreenRect();
    const UiRect c2 = w.Find("ComoJugarColumna2")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LE(c1.y + c1.height, c2.y) << "in portrait the controls stand above the rules, in Persian too";
}

// In a landscape and a portrait window (where the columns stand one above the other on a grown card).
class Guia : public Menu, public ::testing::WithParamInterface<Vec2> {};

TEST_P(Guia, IsInEveryLanguageAndFitsTheScreen) {
    Abrir();
    w.SetScreenSize(GetParam());
    Click("ComoJugarBtn");
    w.Advance(0.02);
    IdiomaManager* m = w.Find("PanelComoJugar")->GetComponent<IdiomaManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->TextUIList.size(), 13u);  // the title, two headings, ten paragraphs
    ComprobarQueCabenEnCadaIdioma(*m, Shaper(), 14);
    const UiRect pantalla{0.f, 0.f, GetParam().x, GetParam().y};
    const UiRect tarjeta = w.Find("PanelComoJugarTarjeta")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(pantalla.Contains({tarjeta.x, tarjeta.y}) &&
                pantalla.Contains({tarjeta.x + tarjeta.width - 1.f, tarjeta.y + tarjeta.height - 1.f}))
        << "the card is on the screen";
    const UiRect c1 = w.Find("ComoJugarColumna1")->GetComponent<RectTransform>()->ScreenRect();
    const UiRect c2 = w.Find("ComoJugarColumna2")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(c1.x + c1.width <= c2.x || c1.y + c1.height <= c2.y) << "the columns do not overlap";
}

INSTANTIATE_TEST_SUITE_P(Ventanas, Guia, ::testing::Values(Vec2{1280.f, 720.f}, Vec2{720.f, 1280.f}),
                         [](const auto& i) { return i.param.x > i.param.y ? "Landscape" : "Portrait"; });

}  // namespace
}  // namespace tg::test

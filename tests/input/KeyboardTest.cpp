// The keyboard on the real scenes, headless on the virtual clock, through the script's key commands
// (the path a window's key events take): the menus are walked with a focus that Enter and Space press,
// Tab goes from one name field to the next, Escape asks before quitting, and a local match is placed,
// aimed, powered and struck with the keys alone, which do nothing while their control is not in view.
#include <gtest/gtest.h>

#include <cmath>

#include "../frontend/Menu.h"
#include "../match/PartidoLocal.h"
#include "app/DesktopInput.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Slider.h"

namespace tg::test {
namespace {

std::string Focused(World& w) {
    UISystem& ui = w.GetSystem<UISystem>();
    if (InputField* f = ui.focusedField()) return f->gameObject().name();
    Widget* k = ui.keyFocus();
    return k ? k->gameObject().name() : "";
}

class KeyboardMenu : public Menu {
  protected:
    void Key(const char* key) {
        const ActionResult r = host().Key(key, KeyAction::Tap);
        ASSERT_TRUE(r.ok) << r.error;
        w.Advance(0.02);
    }
};

TEST_F(KeyboardMenu, ArrowsAndTabMoveTheFocusAndEnterOrSpacePressIt) {
    Abrir();
    EXPECT_EQ(Focused(w), "") << "no focus until a key asks for it";
    struct Step {
        const char* key;
        const char* focused;  // after the key; nullptr: a panel opened, checked below
    };
    const Step steps[] = {
        {"Right", "UnJugadorBtn"},  // nothing focused: the first control in view
        {"Right", "LocalBtn"},      // along the row of modes
        {"Right", "OnlineBtn"},    {"Left", "LocalBtn"},   {"Tab", "OnlineBtn"},  // paint order
        {"Tab", "IdiomaBtn"},      {"Up", "UnJugadorBtn"},                        // the nearest one above
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(w), s.focused) << "after " << s.key;
    }
    Key("Right");
    Key("Return");
    EXPECT_TRUE(Visible("MenuModoLocal")) << "Enter presses the focused mode button";
    EXPECT_EQ(Focused(w), "") << "the pressed button went away with its panel";

    // Tab walks the set-up panel's controls; from one name field it goes on to the next.
    for (int guard = 0; guard < 40 && Focused(w) != "NombreP1Local"; ++guard) Key("Tab");
    ASSERT_EQ(Focused(w), "NombreP1Local");
    EXPECT_TRUE(w.GetSystem<UISystem>().wantsTextInput()) << "a field reached by Tab takes typing";
    Key("space");
    EXPECT_TRUE(Visible("MenuModoLocal")) << "Space in a field is typing, not a press";
    Key("Tab");
    EXPECT_EQ(Focused(w), "NombreP2Local");
    Key("Tab");
    EXPECT_EQ(Focused(w), "NombreP1Local") << "the last field goes round to the first";
    Key("Escape");
    EXPECT_EQ(Focused(w), "") << "Escape in a field only ends the typing";
    EXPECT_TRUE(Visible("MenuModoLocal"));
    Key("Escape");
    EXPECT_FALSE(Visible("MenuModoLocal")) << "then it goes back";
}

TEST_F(KeyboardMenu, EscapeOnTheMainPanelAsksAndSpaceOnTheFocusedYesQuits) {
    Abrir();
    Key("Escape");
    ASSERT_TRUE(Visible("PanelSalirJuego"));
    Key("Tab");
    EXPECT_EQ(Focused(w), "ConfirmarSalirJuegoBtn") << "the covered main panel takes no focus";
    Key("Right");
    EXPECT_EQ(Focused(w), "CancelarSalirJuegoBtn");
    Key("Return");
    EXPECT_FALSE(Visible("PanelSalirJuego")) << "no keeps playing";
    EXPECT_FALSE(Services::Of(w).quitRequested());
    Key("Escape");
    Key("Tab");
    Key("space");
    EXPECT_TRUE(Services::Of(w).quitRequested()) << "yes ends the run";
}

TEST_F(KeyboardMenu, LeftAndRightMoveAFocusedSliderOfTheOptions) {
    Abrir();
    Click("OpcionesBtn");
    for (int guard = 0; guard < 20 && Focused(w) != "VolumenSlider"; ++guard) Key("Tab");
    ASSERT_EQ(Focused(w), "VolumenSlider");
    Key("Left");
    Key("Left");
    EXPECT_EQ(w.Find("VolumenSlider")->GetComponent<Slider>()->value(), 90.f);
    EXPECT_EQ(Services::Of(w).prefs().GetInt("VolumenEfectos", -1), 90) << "stored as a drag would";
    Key("Right");
    EXPECT_EQ(Services::Of(w).prefs().GetInt("VolumenEfectos", -1), 95);
    Key("Down");
    EXPECT_EQ(Focused(w), "SilencioToggle") << "Up and Down still move the focus";
    Key("Return");
    EXPECT_EQ(Services::Of(w).prefs().GetInt("Silencio", -1), 1);
}

// ------------------------------------------------------------------ a match

class KeyboardMatch : public PartidoLocal {
  protected:
    void Key(const char* key, KeyAction action = KeyAction::Tap) { Ok(host().Key(key, action)); }
    float Yaw() { return w.Find("Palo")->eulerAngles().y; }
    static float Turned(float from, float to) { return std::remainder(to - from, 360.f); }
    float Power() { return w.Find("SliderPotencia")->GetComponent<Slider>()->value(); }
};

TEST_F(KeyboardMatch, KeysPlaceAimPowerAndStrikeOnlyWhileTheirControlIsInView) {
    Abrir(1);
    EsperarBloqueo();
    if (Visible("AdInterstitialClose")) Ok(host().Click("AdInterstitialClose"));
    w.Advance(0.02);
    const float placing = Yaw();
    Key("Left", KeyAction::Down);
    Key("space");
    w.AdvanceSeconds(0.5);
    Key("Left", KeyAction::Up);
    EXPECT_NEAR(Turned(placing, Yaw()), 0.f, 0.01f) << "no turning and no strike while balls are put down";

    // Enter places the dragged ball as the place button does.
    for (float x : {-1.5f, 2.f}) {
        Ok(host().Aim({x, 0.f, 0.f}));
        w.AdvanceSeconds(0.06);
        Key("Return");
        w.AdvanceSeconds(0.1);
    }
    ASSERT_TRUE(Visible("GolpearBolaBtn")) << "both balls placed by Enter: player 1 aims";
    ASSERT_FALSE(Visible("ButtonColocarBola"));

    const float vel = c().VelGirarPalo;
    struct Turn {
        const char* key;
        double held;   // seconds between down and up; 0: a tap
        float turned;  // degrees (the left button turns negative)
    };
    for (const Turn& t : {Turn{"Left", 0.0, -vel * DesktopInput::kWheelSeconds},
                          Turn{"Right", 0.0, vel * DesktopInput::kWheelSeconds},
                          Turn{"Right", 0.4, vel * 0.4f}, Turn{"Left", 0.3, -vel * 0.3f}}) {
        const float before = Yaw();
        Key(t.key, KeyAction::Down);
        w.AdvanceSeconds(t.held);
        Key(t.key, KeyAction::Up);
        w.AdvanceSeconds(0.3);
        EXPECT_NEAR(Turned(before, Yaw()), t.turned, vel * 0.045f) << t.key << " held " << t.held << " s";
    }

    Slider& s = *w.Find("SliderPotencia")->GetComponent<Slider>();
    const float range = s.maxValue() - s.minValue();
    s.SetValue(s.minValue() + range * 0.5f);
    Key("Up");
    EXPECT_NEAR(Power(), s.minValue() + range * 0.55f, range * 0.001f) << "a press steps the power";
    Key("Down");
    Key("Down");
    EXPECT_NEAR(Power(), s.minValue() + range * 0.45f, range * 0.001f);
    Key("Up", KeyAction::Down);
    w.AdvanceSeconds(DesktopInput::kPowerSeconds);
    Key("Up", KeyAction::Up);
    EXPECT_EQ(Power(), s.maxValue()) << "held, the power runs up to the top";

    Key("space");
    w.AdvanceSeconds(0.1);
    EXPECT_FALSE(Visible("GolpearBolaBtn")) << "Space strikes";
    const float striking = Yaw();
    Key("Left", KeyAction::Down);
    w.AdvanceSeconds(0.3);
    Key("Left", KeyAction::Up);
    EXPECT_NEAR(Turned(striking, Yaw()), 0.f, 0.01f) << "no turning once the ball is struck";
}

TEST_F(KeyboardMatch, TabChoosesTheNextBallAndEscapePauses) {
    Abrir(3);
    EsperarBloqueo();
    if (Visible("AdInterstitialClose")) Ok(host().Click("AdInterstitialClose"));
    ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}},
                 {{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}});
    w.AdvanceSeconds(0.1);
    ASSERT_TRUE(Visible("CambiarBolaBtn"));
    std::vector<GameObject*> seen;
    for (int i = 0; i < 3; ++i) {
        seen.push_back(c().playerActivo->BolaSeleccionada.get());
        Key("Tab");
        w.Advance(0.02);
    }
    EXPECT_EQ(c().playerActivo->BolaSeleccionada.get(), seen[0]) << "three presses go round three balls";
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
    Key("Escape");
    w.Advance(0.02);
    EXPECT_TRUE(Visible("MenuPausa"));
    Key("Escape");
    w.Advance(0.02);
    EXPECT_FALSE(Visible("MenuPausa"));
}

}  // namespace
}  // namespace tg::test

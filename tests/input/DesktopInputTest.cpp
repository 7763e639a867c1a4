// The desktop's ways of playing on the real scenes, headless on the virtual clock: Escape goes back
// in the menu and in a match (and never cancels a coin toss), the wheel turns the cue only while the
// player may aim, and a controller (SDL's virtual joystick) walks the menu and plays a whole match.
#include <gtest/gtest.h>

#include <cmath>

#include "../frontend/Menu.h"
#include "../match/PartidoLocal.h"
#include "app/DesktopInput.h"
#include "app/GamepadDevice.h"
#include "runtime/Camera.h"
#include "ui/Slider.h"

namespace tg::test {
namespace {

const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
const std::vector<Vec3> kP2{{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

// ------------------------------------------------------------------ Escape in the menu

class EscapeMenu : public Menu {
  protected:
    bool Back() {
        const bool clicked = DesktopInput::Of(w).Back();
        w.Advance(0.02);
        return clicked;
    }
};

TEST_F(EscapeMenu, ClosesTheOpenPanelAndAsksBeforeQuittingOnTheMainOne) {
    Abrir();
    EXPECT_TRUE(Back()) << "the main panel's way back is the quit button";
    EXPECT_TRUE(Visible("PanelSalirJuego"));
    EXPECT_FALSE(Services::Of(w).quitRequested()) << "the quit button only asks";
    EXPECT_TRUE(Back()) << "Escape answers no";
    EXPECT_FALSE(Visible("PanelSalirJuego"));
    EXPECT_TRUE(Visible("LocalBtn"));
    struct Case {
        const char* open;   // the button that opens the panel
        const char* panel;  // shown until Escape closes it
    };
    for (const Case& c : {Case{"LocalBtn", "MenuModoLocal"}, Case{"UnJugadorBtn", "MenuModoUnJugador"},
                          Case{"IdiomaBtn", "PanelIdiomas"}, Case{"RedesBtn", "PanelRedes"},
                          Case{"OpcionesBtn", "PanelOpciones"}}) {
        Click(c.open);
        ASSERT_TRUE(Visible(c.panel)) << c.panel;
        EXPECT_TRUE(Back()) << c.panel;
        EXPECT_FALSE(Visible(c.panel)) << c.panel;
        EXPECT_TRUE(Visible("LocalBtn")) << "back on the main panel from " << c.panel;
    }
}

TEST_F(EscapeMenu, NeverCancelsTheCoinToss) {
    Abrir();
    Click("LocalBtn");
    Click("JugarLocalBtn");
    ASSERT_TRUE(Visible("MonedaGO"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Back()) << "the toss covers the panel's way back";
    EXPECT_TRUE(Visible("MonedaGO"));
    w.AdvanceSeconds(8.1);
    EXPECT_EQ(w.sceneIndex(), 3) << "the match starts as the toss said";
}

TEST_F(EscapeMenu, OpensAndClosesThePauseMenuOfASinglePlayerMatch) {
    Abrir();
    Click("UnJugadorBtn");
    Click("JugarUnJugadorBtn");
    w.AdvanceSeconds(8.1);
    ASSERT_EQ(w.sceneIndex(), 2);
    w.AdvanceSeconds(4.1);  // the screen blocker
    ASSERT_FALSE(Visible("AdInterstitialClose")) << "these settings make advertisements fail";
    EXPECT_TRUE(Back());
    EXPECT_TRUE(Visible("MenuPausa"));
    EXPECT_TRUE(Back());
    EXPECT_FALSE(Visible("MenuPausa"));
}

// ------------------------------------------------------------------ Escape and the wheel in a match

class DesktopMatch : public PartidoLocal {
  protected:
    DesktopInput& input() { return DesktopInput::Of(w); }
    bool Back() {
        const bool clicked = input().Back();
        w.Advance(0.02);
        return clicked;
    }
    // The opening advertisement, when one is up, goes first: Escape closes it like its close control.
    void CerrarAnuncio() {
        if (Visible("AdInterstitialClose")) {
            EXPECT_TRUE(Back());
            EXPECT_FALSE(Visible("AdInterstitialClose"));
        }
    }
    float Yaw() { return w.Find("Palo")->eulerAngles().y; }
    static float Turned(float from, float to) { return std::remainder(to - from, 360.f); }
};

TEST_F(DesktopMatch, EscapeOpensAndClosesThePauseMenuAndLeavingAsksFirst) {
    Abrir(3);
    EXPECT_FALSE(Back()) << "nothing while the screen blocker covers the table";
    EsperarBloqueo();
    CerrarAnuncio();
    EXPECT_TRUE(Back());
    EXPECT_TRUE(Visible("MenuPausa"));
    EXPECT_TRUE(c().pausa);
    EXPECT_TRUE(Back());
    EXPECT_FALSE(Visible("MenuPausa"));
    EXPECT_FALSE(c().pausa);

    EXPECT_TRUE(Back());
    Ok(host().Click("SalirBtn"));
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(w.sceneIndex(), 3) << "the exit button only asks";
    ASSERT_TRUE(Visible("ConfirmarSalida"));
    EXPECT_TRUE(Back()) << "Escape answers no";
    EXPECT_FALSE(Visible("ConfirmarSalida"));
    EXPECT_TRUE(Visible("MenuPausa")) << "back on the pause menu";
    Ok(host().Click("SalirBtn"));
    Ok(host().Click("PausaBtn"));
    Ok(host().Click("PausaBtn"));
    EXPECT_FALSE(Visible("ConfirmarSalida")) << "a closed pause menu forgets the question";
    Ok(host().Click("SalirBtn"));
    Ok(host().Click("ConfirmarSalirBtn"));
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(w.sceneIndex(), 0) << "a yes leaves for the menu";
}

TEST_F(DesktopMatch, WheelTurnsTheCueLikeTheTurnButtonsOnlyWhileThePlayerMayAim) {
    Abrir(3);
    EsperarBloqueo();
    CerrarAnuncio();
    Colocar(kP1[0].x, kP1[0].z);
    const float placing = Yaw();
    input().Wheel(3.f);
    w.AdvanceSeconds(0.5);
    EXPECT_NEAR(Turned(placing, Yaw()), 0.f, 0.01f) << "no turning while balls are put down";
    for (size_t i = 0; i < kP1.size(); ++i) {
        if (i > 0) Colocar(kP1[i].x, kP1[i].z);
        Colocar(kP2[i].x, kP2[i].z);
    }
    w.AdvanceSeconds(0.1);
    Ok(host().Aim({0, 0, 0}));
    const float step = c().VelGirarPalo * DesktopInput::kWheelSeconds;
    struct Case {
        float notches;
        float turned;  // degrees, anticlockwise seen from above negative (as the left button turns)
    };
    for (const Case& k : {Case{1.f, -step}, Case{-2.f, 2.f * step}, Case{0.5f, -0.5f * step}}) {
        const float before = Yaw();
        input().Wheel(k.notches);
        w.AdvanceSeconds(0.5);
        EXPECT_NEAR(Turned(before, Yaw()), k.turned, c().VelGirarPalo * 0.021f) << k.notches << " notches";
    }
    Ok(host().Slider("SliderPotencia", 300));
    Ok(host().Click("GolpearBolaBtn"));
    w.Advance(0.02);
    const float striking = Yaw();
    input().Wheel(3.f);
    w.AdvanceSeconds(0.5);
    EXPECT_NEAR(Turned(striking, Yaw()), 0.f, 0.01f) << "no turning once the ball is struck";
}

// ------------------------------------------------------------------ a controller

// Drives the game with an SDL virtual controller, read through the same adapter a window run uses.
class Pad {
  public:
    explicit Pad(World& w) : w_(w) {
        if (!device_.Open()) return;
        pad_ = device_.AttachVirtual();
    }
    bool ok() const { return pad_ != nullptr; }
    GamepadDevice::Virtual& v() { return *pad_; }

    // One frame: the controller is read, then the game advances.
    void Frame() {
        DesktopInput::Of(w_).Gamepad(device_.Poll(), 0.02f);
        w_.Advance(0.02);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Tap(GamepadButton b) {
        v().SetButton(b, true);
        Frame();
        v().SetButton(b, false);
        Frame();
    }
    // Steers the pointer with the right stick to a screen point (pixels).
    void PointerTo(Vec2 target) {
        DesktopInput& in = DesktopInput::Of(w_);
        const float reach = DesktopInput::kPointerSpeed * w_.screenSize().y * 0.02f;
        for (int guard = 0; guard < 400 && glm::distance(in.pointer(), target) > 0.5f; ++guard) {
            Vec2 stick = (target - in.pointer()) / reach;
            if (glm::length(stick) > 1.f) stick = glm::normalize(stick);
            // The stick's dead zone: the last short stretch is taken at its edge.
            if (glm::length(stick) < 0.21f) stick = glm::normalize(stick) * 0.21f;
            v().SetStick(false, stick);
            Frame();
        }
        v().SetStick(false, {0.f, 0.f});
        Frame();
    }
    // Where a table point shows in the main camera.
    Vec2 Screen(Vec3 p) {
        auto s = Camera::Main(w_)->WorldToScreenPoint(p, w_.screenSize());
        return s ? *s : Vec2(-1.f);
    }
    // A drag on the table with A held, from the middle of the screen to the table point `p`.
    void DragTo(Vec3 p) {
        PointerTo(w_.screenSize() * 0.5f);
        v().SetButton(GamepadButton::A, true);
        Frame();
        PointerTo(Screen(p));
        v().SetButton(GamepadButton::A, false);
        Frames(3);
    }

  private:
    World& w_;
    GamepadDevice device_;
    std::unique_ptr<GamepadDevice::Virtual> pad_;
};

TEST_F(EscapeMenu, AControllerWalksTheMenu) {
    Abrir();
    Pad pad(w);
    ASSERT_TRUE(pad.ok());
    pad.Frame();
    // From the middle of the screen (the two-player card, between the one-player and the online cards)
    // the d-pad steps left and right again; A opens the card it is on.
    pad.Tap(GamepadButton::DpadLeft);
    pad.Tap(GamepadButton::DpadRight);
    pad.Tap(GamepadButton::A);
    ASSERT_TRUE(Visible("MenuModoLocal"));
    pad.Tap(GamepadButton::B);
    EXPECT_FALSE(Visible("MenuModoLocal")) << "B goes back";
    pad.Tap(GamepadButton::DpadLeft);
    pad.Tap(GamepadButton::A);
    EXPECT_TRUE(Visible("MenuModoUnJugador")) << "left of the two-player card is the one-player card";
    pad.Tap(GamepadButton::Start);
    EXPECT_FALSE(Visible("MenuModoUnJugador")) << "Start goes back too";
}

TEST_F(DesktopMatch, AControllerPlaysAWholeMatch) {
    Abrir(3, /*goles=*/1);
    Pad pad(w);
    ASSERT_TRUE(pad.ok());
    EsperarBloqueo();
    if (Visible("AdInterstitialClose")) pad.Tap(GamepadButton::B);
    ASSERT_FALSE(Visible("AdInterstitialClose"));

    // Placement: each ball dragged to its spot with A and the right stick, X puts it down.
    for (size_t i = 0; i < kP1.size(); ++i)
        for (const Vec3& spot : {kP1[i], kP2[i]}) {
            pad.DragTo(spot);
            pad.Tap(GamepadButton::X);
        }
    w.AdvanceSeconds(0.1);
    ASSERT_EQ(c().playerActivo.get(), &p(1));
    ASSERT_TRUE(Visible("GolpearBolaBtn")) << "play has begun";

    // Aim at the football: a drag, then the left stick turns the cue either way.
    pad.DragTo({0, 0, 0});
    const float aimed = Yaw();
    pad.v().SetStick(true, {-1.f, 0.f});
    pad.Frames(10);
    pad.v().SetStick(true, {0.f, 0.f});
    pad.Frames(2);
    EXPECT_LT(Turned(aimed, Yaw()), -1.f) << "stick left turns the cue like the left button";
    pad.v().SetStick(true, {1.f, 0.f});
    pad.Frames(10);
    pad.v().SetStick(true, {0.f, 0.f});
    pad.Frames(2);
    EXPECT_NEAR(Turned(aimed, Yaw()), 0.f, c().VelGirarPalo * 0.021f) << "and right turns it back";
    pad.DragTo({0, 0, 0});

    // Power: the right trigger raises the slider, the left one lowers it.
    auto& slider = *w.Find("SliderPotencia")->GetComponent<Slider>();
    const float start = slider.value();
    pad.v().SetTrigger(false, 1.f);
    for (int guard = 0; guard < 200 && slider.value() < 420.f; ++guard) pad.Frame();
    pad.v().SetTrigger(false, 0.f);
    pad.v().SetTrigger(true, 1.f);
    pad.Frame();
    pad.v().SetTrigger(true, 0.f);
    pad.Frame();
    EXPECT_GT(slider.value(), start);
    EXPECT_NEAR(slider.value(), 420.f, 0.03f * slider.maxValue());

    // X strikes; the football goes in and, at one goal to win, the match is over.
    pad.Tap(GamepadButton::X);
    EXPECT_FALSE(Visible("GolpearBolaBtn")) << "struck";
    for (int i = 0; i < 400 && !c().partidoTerminado(); ++i) pad.Frame();
    ASSERT_TRUE(c().partidoTerminado());
    EXPECT_EQ(p(1).GolesActuales, 1);
    EXPECT_TRUE(Visible("FinalPartidoCartel"));
}

}  // namespace
}  // namespace tg::test

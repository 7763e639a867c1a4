// The shot controls of the local match: power slider and strike button, aiming by drag, the cue
// rotation buttons and the 3D view.
#include "PartidoLocal.h"

#include "ui/Button.h"

namespace tg::test {
namespace {

const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
const std::vector<Vec3> kP2{{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

class Controles : public PartidoLocal {
protected:
    void SetUp() override {
        Abrir(3);
        ColocarTodas(kP1, kP2);
        w.AdvanceSeconds(0.1);
    }
    float Yaw() { return w.Find("Palo")->eulerAngles().y; }
    Body& Seleccionada() { return *c().playerActivo->BolaSeleccionada->GetComponent<Body>(); }
};

struct Power {
    float slider;
    bool strikes;
    float minSpeed, maxSpeed;  // a frame after the strike: power x 0.02 s / 1 kg, less one step's losses
};

class Potencia : public Controles, public ::testing::WithParamInterface<Power> {};

TEST_P(Potencia, SliderValueTruncatedIsThePowerAndThreeOrLessDoesNothing) {
    Ok(host().Aim({0, 0, 0}));
    Ok(host().Slider("SliderPotencia", GetParam().slider));
    Ok(host().Click("GolpearBolaBtn"));
    w.Advance(0.02);
    EXPECT_EQ(c().playerActivo->IsInvoking("ComprobarTurno"), GetParam().strikes);
    const float v = glm::length(Seleccionada().velocity());
    EXPECT_GE(v, GetParam().minSpeed);
    EXPECT_LE(v, GetParam().maxSpeed);
    EXPECT_EQ(w.Find("GolpearBolaBtn") != nullptr, !GetParam().strikes) << "the strike hides the controls";
}

INSTANTIATE_TEST_SUITE_P(LocalMatch, Potencia,
                         ::testing::Values(Power{3.f, false, 0.f, 0.001f}, Power{3.9f, true, 0.02f, 0.06f},
                                           Power{300.f, true, 5.8f, 6.f}));

TEST_F(Controles, DragAimsOnlyInTheMainCameraWithNoRotationButtonHeld) {
    Ok(host().Aim({-1.5f, 0, 2.f}));  // straight "up" the pitch from the ball at (-1.5, 0)
    const float aimed = Yaw();
    Ok(host().Press("GirarIzqBtn"));
    Ok(host().Press("GirarDrchBtn"));
    w.AdvanceSeconds(0.5);
    EXPECT_NEAR(Yaw(), aimed, 0.01f) << "both buttons held cancel out";
    Ok(host().Aim({0, 0, 0}));
    EXPECT_NEAR(Yaw(), aimed, 0.01f) << "no aiming while a rotation button is held";
    Ok(host().Release("GirarDrchBtn"));
    w.AdvanceSeconds(0.5);
    EXPECT_NEAR(std::fmod(aimed - Yaw() + 360.f, 360.f), c().VelGirarPalo * 0.5f, 1.f) << "left alone turns left";
    Ok(host().Release("GirarIzqBtn"));
    const float before3d = Yaw();
    Ok(host().Click("Vista3DBttn"));
    EXPECT_FALSE(c().Cam1->activeSelf());
    EXPECT_TRUE(c().Cam2->activeSelf());
    Ok(host().Aim({0, 0, 0}));
    EXPECT_NEAR(Yaw(), before3d, 0.01f) << "no aiming in the 3D view";
    const Vec3 e = w.Find("Palo")->eulerAngles();
    EXPECT_NEAR(e.x, 0.f, 0.01f);
    EXPECT_NEAR(e.z, 90.f, 0.01f) << "the cue stays level with its roll";
}

TEST_F(Controles, ChangingBallResetsPowerAndSpinAndMovesTheCueWithoutTurningIt) {
    Ok(host().Aim({0, 0, 0}));
    Ok(host().Joystick("EfectoBola", {1.f, 0.f}));
    EXPECT_GT(c().playerActivo->efectoBolaY, 0.5f);
    EXPECT_TRUE(w.Find("FlechaEfectoDrch"));
    Ok(host().Slider("SliderPotencia", 250.f));
    const float yaw = Yaw();
    Ok(host().Click("CambiarBolaBtn"));
    w.Advance(0.02);
    EXPECT_EQ(c().playerActivo->efectoBolaY, 0.f);
    EXPECT_TRUE(w.Find("LineaDePuntos"));
    EXPECT_FALSE(w.Find("FlechaEfectoDrch"));
    EXPECT_NEAR(Yaw(), yaw, 0.01f);
    EXPECT_NEAR(glm::distance(w.Find("Palo")->position(), c().playerActivo->BolaSeleccionada->position()), 0.f, 1e-4f);
}

TEST_F(Controles, SpinIndicatorFollowsTheHorizontalAxisAndKeepsItOnTheHalfMarks) {
    struct Step {
        float y;
        bool line, left, right;
    };
    for (Step s : {Step{-0.8f, false, true, false}, Step{0.f, true, false, false}, Step{0.8f, false, false, true},
                   Step{0.5f, false, false, true}, Step{-0.5f, false, false, true}}) {
        c().AsignarEfectoBola(0.f, s.y);
        EXPECT_EQ(w.Find("LineaDePuntos") != nullptr, s.line) << s.y;
        EXPECT_EQ(w.Find("FlechaEfectoIzq") != nullptr, s.left) << s.y;
        EXPECT_EQ(w.Find("FlechaEfectoDrch") != nullptr, s.right) << s.y;
    }
}

TEST_F(Controles, SpinWithOnlyTheVerticalAxisStillHoldsTheBallsSpinForOneAndAHalfSeconds) {
    c().AsignarEfectoBola(0.7f, 0.f);
    Ok(host().Aim({0, 0, 0}));
    Ok(host().Slider("SliderPotencia", 200.f));
    auto* bola = c().playerActivo->BolaSeleccionada->GetComponent<BolaEntrenamiento>();
    Ok(host().Click("GolpearBolaBtn"));
    w.AdvanceSeconds(0.5);
    EXPECT_TRUE(bola->Efecto);
    // Reset to no spin every step: the ball slides instead of rolling (rolling would be v / r, ~25 rad/s).
    EXPECT_LT(glm::length(bola->gameObject().GetComponent<Body>()->angularVelocity()), 3.f);
    w.AdvanceSeconds(1.1);
    EXPECT_FALSE(bola->Efecto);
}

}  // namespace
}  // namespace tg::test

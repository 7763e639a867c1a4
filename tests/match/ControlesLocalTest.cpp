// The shot controls of the local match: power slider and strike button, aiming by drag, the cue
// rotation buttons and the 3D view.
#include "PartidoLocal.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

// Player 1's spots lie on the left half and kP2's on the right. ColocarTodas walks both lists in
// step, so index i of each is put down in the same round. The first ball, 1.5 from the centre, is
// the one selected for the opening shot.
const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
const std::vector<Vec3> kP2{{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

// Starts each test with all six balls placed, so play is running and player 1 is about to shoot
// when the body begins. Potencia inherits the same start.
class Controles : public PartidoLocal {
  protected:
    void SetUp() override {
        // The scene has to exist before ColocarTodas can drag anything, and the last 0.1 s lets
        // the first shot settle before a test reads the cue.
        Abrir(3);
        ColocarTodas(kP1, kP2);
        w.AdvanceSeconds(0.1);
    }
    // Looks the cue up again on each call and dereferences the result, so it needs "Palo" to be
    // active. The angle is in degrees.
    float Yaw() { return w.Find("Palo")->eulerAngles().y; }
    // Resolved through the active player at the moment of the call: after a turn change it gives
    // the other player's ball, so read it before the turn can pass.
    Body& Seleccionada() { return *c().playerActivo->BolaSeleccionada->GetComponent<Body>(); }
};

// One slider setting with the outcome expected of it: whether the strike is taken, and the band
// the ball's speed must fall in.
struct Power {
    float slider;
    bool strikes;
    float minSpeed, maxSpeed;  // a frame after the strike: power x 0.02 s / 1 kg, less one step's losses
};

class Potencia : public Controles, public ::testing::WithParamInterface<Power> {};

// A pending ComprobarTurno call is the sign that the strike was accepted, since it is the
// judgement scheduled for this shot. The speed is read after a single 0.02 s step, before friction
// can take much of it.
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

// 3 and 3.9 both truncate to 3, yet only 3.9 strikes, so the threshold looks at the raw slider
// value and the power at the truncated one. 3 x 0.02 gives the 0.06 ceiling, which an untruncated
// 3.9 (0.078) would break. 300 x 0.02 gives 6.
INSTANTIATE_TEST_SUITE_P(LocalMatch, Potencia,
                         ::testing::Values(Power{3.f, false, 0.f, 0.001f}, Power{3.9f, true, 0.02f, 0.06f},
                                           Power{300.f, true, 5.8f, 6.f}));

// Goes through the states that block aiming in one run, comparing the yaw with a reading taken
// just before each. The buttons stay held between Press and Release, so the order of these calls
// is what sets up each state.
TEST_F(Controles, DragAimsOnlyInTheMainCameraWithNoRotationButtonHeld) {
    Ok(host().Aim({-1.5f, 0, 2.f}));  // straight "up" the pitch from the ball at (-1.5, 0)
    const float aimed = Yaw();
    Ok(host().Press("GirarIzqBtn"));
    Ok(host().Press("GirarDrchBtn"));
    w.AdvanceSeconds(0.5);
    EXPECT_NEAR(Yaw(), aimed, 0.01f) << "both buttons held cancel out";
    // Both buttons are still down here, so this drag has to leave the cue alone although it points
    // somewhere else than the first one.
    Ok(host().Aim({0, 0, 0}));
    EXPECT_NEAR(Yaw(), aimed, 0.01f) << "no aiming while a rotation button is held";
    Ok(host().Release("GirarDrchBtn"));
    w.AdvanceSeconds(0.5);
    // A left turn lowers the yaw, so the difference is taken as aimed minus current and wrapped
    // into 0 to 360. From 10 to 340 degrees gives 10 - 340 + 360 = 30, the true turn, where a
    // plain subtraction would give -330.
    EXPECT_NEAR(std::fmod(aimed - Yaw() + 360.f, 360.f), c().VelGirarPalo * 0.5f, 1.f)
        << "left alone turns left";
    Ok(host().Release("GirarIzqBtn"));
    // A fresh reference is needed because the left turn has moved the cue away from `aimed`.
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

// Sets spin, power and direction before changing ball, so the checks can tell what is cleared from
// what is kept: the spin goes, the yaw stays.
TEST_F(Controles, ChangingBallResetsPowerAndSpinAndMovesTheCueWithoutTurningIt) {
    Ok(host().Aim({0, 0, 0}));
    // The stick's horizontal axis ends up in efectoBolaY, the value that also picks the arrow
    // shown.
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
    // The cue's own position coincides with the ball's centre, so moving it to another ball is a
    // plain change of position.
    EXPECT_NEAR(glm::distance(w.Find("Palo")->position(), c().playerActivo->BolaSeleccionada->position()),
                0.f, 1e-4f);
}

// The steps share state and their order matters. 0.8 shows the right arrow, then 0.5 and -0.5 both
// leave it there, because a value exactly on a half mark changes nothing. Even -0.5, on the left
// side, keeps the right arrow.
TEST_F(Controles, SpinIndicatorFollowsTheHorizontalAxisAndKeepsItOnTheHalfMarks) {
    struct Step {
        float y;
        bool line, left, right;
    };
    for (Step s :
         {Step{-0.8f, false, true, false}, Step{0.f, true, false, false}, Step{0.8f, false, false, true},
          Step{0.5f, false, false, true}, Step{-0.5f, false, false, true}}) {
        c().AsignarEfectoBola(0.f, s.y);
        EXPECT_EQ(w.Find("LineaDePuntos") != nullptr, s.line) << s.y;
        EXPECT_EQ(w.Find("FlechaEfectoIzq") != nullptr, s.left) << s.y;
        EXPECT_EQ(w.Find("FlechaEfectoDrch") != nullptr, s.right) << s.y;
    }
}

// The two waits bracket the 1.5 s hold: the flag is still up at 0.5 s and down at 1.6 s. The
// horizontal axis is zero throughout, so the hold cannot depend on it.
TEST_F(Controles, SpinWithOnlyTheVerticalAxisStillHoldsTheBallsSpinForOneAndAHalfSeconds) {
    c().AsignarEfectoBola(0.7f, 0.f);
    Ok(host().Aim({0, 0, 0}));
    Ok(host().Slider("SliderPotencia", 200.f));
    // Taken before the strike, so the checks stay on the struck ball whatever happens to the
    // selection later.
    auto* bola = c().playerActivo->BolaSeleccionada->GetComponent<BolaEntrenamiento>();
    Ok(host().Click("GolpearBolaBtn"));
    w.AdvanceSeconds(0.5);
    EXPECT_TRUE(bola->Efecto);
    // Reset to no spin every step: the ball slides instead of rolling (rolling would be v / r, ~25 rad/s).
    EXPECT_LT(glm::length(bola->gameObject().GetComponent<Body>()->angularVelocity()), 3.f);
    w.AdvanceSeconds(1.1);
    EXPECT_FALSE(bola->Efecto);
}

// During placement nothing can be aimed: the cue-turn buttons, the spin indicator and the shot controls
// appear with the first shot, and only for a human's turn.
TEST_F(PartidoLocal, ShotControlsAppearWithTheFirstShotAndNotDuringPlacement) {
    Abrir(3);
    EsperarBloqueo();
    // The same list is checked before and after placement, so a control added here is tested for
    // both states.
    const char* controles[] = {"GirarIzqBtn",    "GirarDrchBtn", "LineaDePuntos",
                               "SliderPotencia", "EfectoBola",   "GolpearBolaBtn"};
    for (const char* name : controles) EXPECT_FALSE(Visible(name)) << name << " during placement";
    ColocarTodas(kP1, kP2);
    for (const char* name : controles) EXPECT_TRUE(Visible(name)) << name << " with the shot";
}

// Pairs an icon object in the match canvas with the name of the picture it must carry.
struct Icono {
    const char* objeto;
    const char* dibujo;
};

class IconosControles : public PartidoLocal, public ::testing::WithParamInterface<Icono> {};

// Each control says what it does: the cue turns are a pair of curved arrows, saving is a disk.
TEST_P(IconosControles, ShowsItsOwnPicture) {
    Abrir(3);
    // Searched from the canvas rather than with w.Find, which does not give the cue-turn buttons
    // while they are hidden during placement.
    GameObject* icono = w.Find("CanvasPartido")->FindDescendant(GetParam().objeto);
    ASSERT_NE(icono, nullptr);
    EXPECT_EQ(icono->GetComponent<Image>()->picture(), GetParam().dibujo);
}

// The object name doubles as the test name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(LocalMatch, IconosControles,
                         ::testing::Values(Icono{"GirarIzqBtnIcono", "icon_rotate_left"},
                                           Icono{"GirarDrchBtnIcono", "icon_rotate_right"},
                                           Icono{"BotonGuardarIcono", "icon_save"}),
                         [](const auto& info) { return std::string(info.param.objeto); });

TEST_F(PartidoLocal, PlaceBallLabelStandsOutFromItsButton) {
    Abrir(3);
    EsperarBloqueo();
    const Color fondo = w.Find("ButtonColocarBola")->GetComponent<Image>()->color();
    for (const Color texto : {c().Verde, c().Rojo}) {
        // Sums the red and green differences and leaves blue out. A label 0.3 away in both
        // channels scores 0.6 and passes, while one 0.4 away in a single channel fails.
        const float contraste = std::abs(texto.g - fondo.g) + std::abs(texto.r - fondo.r);
        EXPECT_GT(contraste, 0.5f) << "label colour against the button";
    }
}

struct Traduccion {
    const char* idioma;  // the stored "Idioma"
    const char *saque, *final, *pausa;
};

class PantallaEnIdioma : public PartidoLocal, public ::testing::WithParamInterface<Traduccion> {};

// The match screen's own words follow the interface language; the match messages keep their rule
// (Spanish, Portuguese, otherwise English).
TEST_P(PantallaEnIdioma, SignsSpeakTheInterfaceLanguage) {
    // Stored before Abrir so that the language is already there when the scene is built.
    prefs.SetString("Idioma", GetParam().idioma);
    Abrir(3);
    auto texto = [&](const char* name) {
        // Reaches signs that are still inactive, such as the full-time and pause titles, so their
        // words can be read without bringing them up.
        return w.Find("CanvasPartido")->FindDescendant(name)->GetComponent<Text>()->text();
    };
    EXPECT_EQ(texto("PartidoComenzadoCartelTitulo"), GetParam().saque);
    EXPECT_EQ(texto("FinalTitulo"), GetParam().final);
    EXPECT_EQ(texto("PausaTitulo"), GetParam().pausa);
    ColocarTodas(kP1, kP2);
    Tirar(kP1[1], {-2.f, 0, -3.f}, 100);  // into the near cushion: no touch of the football
    // The no-touch message is raised by the judgement, which comes 6 s after the strike.
    w.AdvanceSeconds(6.0);
    const std::string idioma = GetParam().idioma;
    // French and Japanese have no message of their own and fall through to English, although their
    // signs are translated.
    const char* mensaje = idioma == "Español"     ? "Ana no toca el balon"
                          : idioma == "Portugues" ? "Ana não toca na bola"
                                                  : "Ana does not touch the ball";
    EXPECT_EQ(texto("SilbatoCartelTexto"), mensaje);
}

// Tests are named by index because "Español" holds a character that is not valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    LocalMatch, PantallaEnIdioma,
    ::testing::Values(Traduccion{"Español", "SAQUE INICIAL", "FINAL DEL PARTIDO", "PAUSA"},
                      Traduccion{"Ingles", "KICK OFF", "FULL TIME", "PAUSE"},
                      Traduccion{"Frances", "COUP D'ENVOI", "FIN DU MATCH", "PAUSE"},
                      Traduccion{"Japones", "キックオフ", "試合終了", "一時停止"},
                      Traduccion{"Portugues", "PONTAPÉ INICIAL", "FIM DE JOGO", "PAUSA"}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace tg::test

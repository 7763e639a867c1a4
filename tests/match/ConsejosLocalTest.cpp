// The first-match hints of the local match, through the real scene: one card at a time at each step for
// a new player, none for one who has seen them, the skip button, and a press on the table under a card
// still doing what it does.
#include "../support/ConsejosEnPantalla.h"
#include "../support/TextosQueCaben.h"
#include "PartidoLocal.h"
#include "frontend/IdiomaManager.h"
#include "match/ConsejosPartido.h"
#include "runtime/Camera.h"
#include "ui/Joystick.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UISystem.h"

namespace tg::test {
namespace {

const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
const std::vector<Vec3> kP2{{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

class Consejos : public PartidoLocal {
  protected:
    std::string Uno() { return ConsejoEnPantalla(w); }
    bool Saltar() {
        GameObject* o = w.Find(ConsejosPartido::kSaltar);
        return o && o->activeInHierarchy();
    }
    void Paso() { w.AdvanceSeconds(0.06); }
    void Tecla(const char* k) {
        Ok(host().Key(k, KeyAction::Tap));
        Paso();
    }
    UISystem& ui() { return w.GetSystem<UISystem>(); }
    Vec2 CentroDe(const std::string& nombre) {
        return w.Find(nombre)->GetComponent<RectTransform>()->ScreenCenter();
    }
    // A finger goes down at `desde`, moves to `hasta` and lifts, as a player's does.
    void Arrastrar(Vec2 desde, Vec2 hasta) {
        ui().PushPointerDown(7, desde);
        for (int i = 1; i <= 4; ++i) ui().PushPointerMove(7, desde + (hasta - desde) * (float(i) / 4.f));
        ui().PushPointerUp(7, hasta);
        ui().DispatchPending();
        Paso();
    }
    // Every ball after player 1's first, in turn order.
    void ColocarResto() {
        for (const Vec3& v : {kP2[0], kP1[1], kP2[1], kP1[2], kP2[2]}) Colocar(v.x, v.z);
        w.AdvanceSeconds(0.1);
    }
    Vec2 EnPantallaDe(Vec3 mesa) { return *Camera::Main(w)->WorldToScreenPoint(mesa, w.screenSize()); }
};

TEST_F(Consejos, ANewPlayerIsShownAHintAtEachStepUntilAllAreSeen) {
    Abrir(3);
    EXPECT_TRUE(ConsejosEnPantalla(w).empty()) << "nothing under the set-up's blocker";
    EsperarBloqueo();
    Paso();
    // Placing: drag the ball, then press the place button; each hint goes once it is done.
    EXPECT_EQ(Uno(), "ConsejoColocar");
    EXPECT_TRUE(Saltar());
    Ok(host().Aim(kP1[0]));
    Paso();
    EXPECT_EQ(Uno(), "ConsejoBotonColocar");
    Ok(host().Click("ButtonColocarBola"));
    Paso();
    EXPECT_EQ(Uno(), "") << "the second player places with the placing hints done";
    EXPECT_FALSE(Saltar());
    ColocarResto();
    // Aiming: the cue, the power, the spin, the strike, each gone as the player does it.
    ASSERT_TRUE(c().ApuntaEnEstaPantalla());
    EXPECT_EQ(Uno(), "ConsejoApuntar");
    Ok(host().Aim({-1.5f, 0.f, -3.f}));
    Paso();
    EXPECT_EQ(Uno(), "ConsejoPotencia");
    Ok(host().Slider("SliderPotencia", 60.f));
    Paso();
    EXPECT_EQ(Uno(), "ConsejoEfecto");
    Ok(host().Joystick("EfectoBola", {0.f, 0.5f}));
    Paso();
    EXPECT_EQ(Uno(), "ConsejoGolpear");
    EXPECT_FALSE(ConsejosPartido::Vistos(prefs));
    Ok(host().Click("GolpearBolaBtn"));
    Paso();
    EXPECT_EQ(Uno(), "") << "nothing while the shot rolls";
    // The weak shot into the near cushion touches no football: a foul, explained first once judged.
    w.AdvanceSeconds(8.5);
    ASSERT_TRUE(p(2).DobleTurno);
    EXPECT_EQ(Uno(), "ConsejoFalta");
    Tecla("Left");  // a key closes it (and still turns the cue)
    EXPECT_EQ(Uno(), "ConsejoDobleTurno");
    // A tap on the card closes it, and the tap goes on to the table beneath.
    const Vec2 card = CentroDe("ConsejoDobleTurno");
    ui().PushPointerDown(3, card);
    ui().PushPointerUp(3, card);
    ui().DispatchPending();
    Paso();
    EXPECT_EQ(Uno(), "ConsejoSaque");
    EXPECT_FALSE(ConsejosPartido::Vistos(prefs));
    Tecla("Right");
    EXPECT_EQ(Uno(), "");
    EXPECT_FALSE(Saltar());
    EXPECT_EQ(prefs.GetInt(ConsejosPartido::kClaveVistos, 0), 1) << "seen, stored as 1";
}

TEST_F(Consejos, ThePlayerOfThisScreenIsTaughtWhateverTheOutcomeOfTheFirstShot) {
    // A goal first: the kick-off is what the first judgement explains first.
    Abrir(3);
    ColocarTodas(kP1, kP2);
    w.AdvanceSeconds(0.1);
    Tirar(kP1[0], {0.f, 0.f, 0.f}, 420.f);
    w.AdvanceSeconds(8.5);
    ASSERT_EQ(p(1).GolesActuales, 1);
    EXPECT_EQ(Uno(), "ConsejoSaque");
}

struct Guardado {
    const char* name;
    bool guardar;
    int valor;
    bool vistos;
};

class ConsejosGuardados : public Consejos, public ::testing::WithParamInterface<Guardado> {};

TEST_P(ConsejosGuardados, NoneForAPlayerWhoHasSeenThemAndABadStoredValueIsANewPlayer) {
    const Guardado& k = GetParam();
    if (k.guardar) prefs.SetInt(ConsejosPartido::kClaveVistos, k.valor);
    Abrir(3);
    EsperarBloqueo();
    Paso();
    EXPECT_EQ(Uno(), k.vistos ? "" : "ConsejoColocar");
    ColocarTodas(kP1, kP2);
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(Uno(), k.vistos ? "" : "ConsejoApuntar");
    EXPECT_EQ(Saltar(), !k.vistos);
}

INSTANTIATE_TEST_SUITE_P(Preferencia, ConsejosGuardados,
                         ::testing::Values(Guardado{"Seen", true, 1, true},
                                           Guardado{"NothingStored", false, 0, false},
                                           Guardado{"Zero", true, 0, false},
                                           Guardado{"OutOfRange", true, 7, false},
                                           Guardado{"Negative", true, -1, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Consejos, TheSkipButtonEndsThemAllAndStoresThemSeen) {
    Abrir(3);
    EsperarBloqueo();
    Paso();
    ASSERT_EQ(Uno(), "ConsejoColocar");
    Ok(host().Click(ConsejosPartido::kSaltar));
    Paso();
    EXPECT_EQ(Uno(), "");
    EXPECT_FALSE(Saltar());
    EXPECT_EQ(prefs.GetInt(ConsejosPartido::kClaveVistos, 0), 1);
    ColocarTodas(kP1, kP2);
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(Uno(), "") << "none when the player aims";
}

TEST_F(Consejos, APressOnTheTableUnderAHintStillPlacesAndAims) {
    Abrir(3);
    EsperarBloqueo();
    Paso();
    ASSERT_EQ(Uno(), "ConsejoColocar");
    // The drag starts on the card: the ball still follows it, and it is put down there.
    GameObject* bola = c().playerActivo->BolaSeleccionada.get();
    ASSERT_TRUE(bola);
    Arrastrar(CentroDe("ConsejoColocar"), EnPantallaDe(kP1[0]));
    EXPECT_LT(glm::distance(bola->position(), kP1[0]), 0.1f);
    Ok(host().Click("ButtonColocarBola"));
    Paso();
    EXPECT_TRUE(bola->GetComponent<BolaEntrenamiento>()->Posicionada);
    ColocarResto();
    ASSERT_EQ(Uno(), "ConsejoApuntar");
    // A drag that starts on the aiming card turns the cue.
    const Vec3 antes = c().PaloTransform->forward();
    Arrastrar(CentroDe("ConsejoApuntar"), EnPantallaDe({-1.5f, 0.f, 2.f}));
    EXPECT_LT(glm::dot(c().PaloTransform->forward(), antes), 0.99f) << "the cue turned";
    EXPECT_NE(Uno(), "ConsejoApuntar");
}

TEST_F(Consejos, HiddenUnderThePauseMenuAndBackWhenItCloses) {
    Abrir(3);
    EsperarBloqueo();
    Paso();
    ASSERT_EQ(Uno(), "ConsejoColocar");
    Ok(host().Click("PausaBtn"));
    Paso();
    EXPECT_EQ(Uno(), "");
    EXPECT_FALSE(Saltar());
    Ok(host().Click("ContinuarBtn"));
    Paso();
    EXPECT_EQ(Uno(), "ConsejoColocar");
}

// Every language has every hint and the skip button's label, and each fits its box at a readable size.
TEST_F(Consejos, EveryHintIsTranslatedAndFitsItsCardInEveryLanguage) {
    Abrir(3);
    IdiomaManager* m = w.Find("Consejos")->GetComponent<IdiomaManager>();
    ASSERT_EQ(m->TextUIList.size(), size_t(ConsejosPartido::kNumeroConsejos) + 1);
    ComprobarQueCabenEnCadaIdioma(*m, ui().textShaper(), 14);
}

// In every window shape no card beside a control lies over a control of the match screen, and in a
// portrait window, where the whole screen is drawn smaller, their words stay readable.
class ConsejosVentanas : public Consejos, public ::testing::WithParamInterface<Vec2> {};

TEST_P(ConsejosVentanas, NoCardCoversAControlAndTheWordsStayReadable) {
    Abrir(3);
    w.SetScreenSize(GetParam());
    w.AdvanceSeconds(0.1);
    const auto solapan = [](const UiRect& a, const UiRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (int i = 0; i < ConsejosPartido::kNumeroConsejos; ++i) {
        const auto k = ConsejosPartido::Consejo(i);
        if (k == ConsejosPartido::kColocar || k == ConsejosPartido::kApuntar)
            continue;  // they sit by the ball
        GameObject* card = w.Find("Consejos")->FindChild(ConsejosPartido::Nombre(k));
        ASSERT_TRUE(card);
        const UiRect r = card->GetComponent<RectTransform>()->ScreenRect();
        for (const char* control : {"GolpearBolaBtn", "SliderPotencia", "EfectoBola", "ButtonColocarBola",
                                    "CambiarBolaBtn", "GirarIzqBtn", "GirarDrchBtn", "PausaBtn",
                                    "BotonGuardar", "Vista3DBttn", ConsejosPartido::kSaltar})
            EXPECT_FALSE(solapan(r, w.Find("CanvasPartido")
                                        ->FindDescendant(control)
                                        ->GetComponent<RectTransform>()
                                        ->ScreenRect()))
                << card->name() << " over " << control;
        card->SetActive(true);
        EXPECT_GE(card->FindChild(card->name() + "Texto")->GetComponent<Text>()->ResolvedPixelSize(), 14)
            << card->name();
        card->SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Ventanas, ConsejosVentanas,
                         ::testing::Values(Vec2{1280.f, 720.f}, Vec2{1024.f, 768.f}, Vec2{720.f, 1280.f}),
                         [](const auto& i) {
                             return std::to_string(int(i.param.x)) + "x" + std::to_string(int(i.param.y));
                         });

}  // namespace
}  // namespace tg::test

// The aim guide of the local match: while the side to move aims, it ends where the aimed ball would
// first touch a ball or a cushion, with the way the struck ball leaves; hidden before play, during a
// shot, in the 3D view and when the option is off.
#include "PartidoLocal.h"
#include "match/GuiaTiro.h"
#include "settings/OpcionesJuego.h"

namespace tg::test {
namespace {

const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
const std::vector<Vec3> kP2{{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};
constexpr float kR = 0.16f;

class Guia : public PartidoLocal {
  protected:
    const GuiaTiro::Tramo& tramo() { return w.Find("GuiaTiro")->GetComponent<GuiaTiro>()->tramo(); }
    // Dots of the guide on screen.
    int Puntos() {
        int n = 0;
        for (GameObject* o : w.objects())
            n += o->alive() && o->activeInHierarchy() && o->name().rfind("Punto", 0) == 0 &&
                 o->name() != "PuntosGuia";
        return n;
    }
    void Empezar() {
        Abrir(3);
        ColocarTodas(kP1, kP2);
        w.AdvanceSeconds(0.1);
        EsperarBloqueo();
    }
    void Apuntar(Vec3 hacia) {
        Ok(host().Aim(hacia));
        w.AdvanceSeconds(0.04);
    }
};

struct Caso {
    const char* name;
    Vec3 hacia;          // the point aimed at from the ball at (-1.5, 0, 0)
    const char* tocado;  // the object touched first
    bool contraBola;
    Vec3 fin;     // the aimed ball's centre at the touch (x, z)
    Vec3 salida;  // the struck ball's way out
    float tolerancia;
};

class GuiaCasos : public Guia, public ::testing::WithParamInterface<Caso> {};

TEST_P(GuiaCasos, EndsAtTheFirstTouchAndShowsTheWayOut) {
    const Caso& k = GetParam();
    Empezar();
    ASSERT_TRUE(c().ApuntaEnEstaPantalla());
    Apuntar(k.hacia);
    const GuiaTiro::Tramo& t = tramo();
    ASSERT_TRUE(t.visible);
    EXPECT_EQ(t.bola, c().playerActivo->BolaSeleccionada.get());
    ASSERT_NE(t.tocado, nullptr);
    EXPECT_EQ(t.tocado->name(), k.tocado);
    EXPECT_EQ(t.contraBola, k.contraBola);
    EXPECT_NEAR(t.fin.x, k.fin.x, k.tolerancia);
    EXPECT_NEAR(t.fin.z, k.fin.z, k.tolerancia);
    EXPECT_GT(glm::dot(t.salida, glm::normalize(k.salida)), 0.99f);
    if (k.contraBola) {  // the ball struck is touched at two radii, along the line of the centres
        EXPECT_NEAR(glm::distance(t.fin, t.tocado->position()), 2.f * kR, 0.01f);
    }
    EXPECT_GT(Puntos(), 3);
    for (GameObject* o : w.objects())
        if (o->name().rfind("Punto", 0) == 0) {
            EXPECT_FALSE(o->GetComponent<Collider>()) << "the guide is drawing only";
            EXPECT_FALSE(o->GetComponent<Body>());
        }
}

INSTANTIATE_TEST_SUITE_P(
    LocalMatch, GuiaCasos,
    ::testing::Values(
        // Straight at the football on the centre spot: full on, it goes straight on.
        Caso{"FootballFullOn", {0.f, 0, 0.f}, "BolaFutbol", true, {-2.f * kR, 0, 0}, {1, 0, 0}, 0.05f},
        // Up the pitch at its own ball at (-2, 1.8).
        Caso{"OwnBall", {-2.f, 0, 1.8f}, "Bola", true, {-2.f, 0, 1.8f}, {-0.5f, 0, 1.8f}, 0.35f},
        // Down the pitch at x = -1.5: the ball at (-2, -1.8) is 0.5 m aside and is missed; the south
        // cushion sends it back.
        Caso{"SouthCushion", {-1.5f, 0, -2.f}, "BordeSur", false, {-1.5f, 0, -2.5f + kR}, {0, 0, 1}, 0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Guia, HiddenWhilePlacingPausedDuringTheShotAndInThe3DView) {
    Abrir(3);
    EsperarBloqueo();
    EXPECT_FALSE(tramo().visible) << "placement";
    EXPECT_EQ(Puntos(), 0);
    ColocarTodas(kP1, kP2);
    w.AdvanceSeconds(0.1);
    Apuntar({0, 0, 0});
    ASSERT_TRUE(tramo().visible);
    Ok(host().Click("PausaBtn"));
    w.AdvanceSeconds(0.04);
    EXPECT_FALSE(tramo().visible) << "pause menu";
    Ok(host().Click("ContinuarBtn"));
    w.AdvanceSeconds(0.04);
    ASSERT_TRUE(tramo().visible) << "the menu closed";
    Ok(host().Click("Vista3DBttn"));
    w.AdvanceSeconds(0.04);
    EXPECT_FALSE(tramo().visible) << "3D view";
    EXPECT_EQ(Puntos(), 0);
    Ok(host().Click("Vista3DBttn"));
    w.AdvanceSeconds(0.04);
    ASSERT_TRUE(tramo().visible);
    Ok(host().Slider("SliderPotencia", 200));
    Ok(host().Click("GolpearBolaBtn"));
    w.AdvanceSeconds(0.04);
    EXPECT_FALSE(tramo().visible) << "rolling shot";
    EXPECT_EQ(Puntos(), 0);
    w.AdvanceSeconds(9.0);
    ASSERT_TRUE(c().ApuntaEnEstaPantalla()) << "the next shot is ready";
    EXPECT_TRUE(tramo().visible);
    EXPECT_EQ(tramo().bola, c().playerActivo->BolaSeleccionada.get());
}

TEST_F(Guia, OptionOffDrawsNothingAndAChangeAppliesAtTheNextAim) {
    prefs.SetInt(OpcionesJuego::kGuiaTiro, 0);
    Empezar();
    Apuntar({0, 0, 0});
    EXPECT_FALSE(tramo().visible);
    EXPECT_EQ(Puntos(), 0);
    prefs.SetInt(OpcionesJuego::kGuiaTiro, 1);
    Apuntar({0, 0, 1});
    EXPECT_FALSE(tramo().visible) << "the option is read when an aim starts";
    // A foul into the cushion passes the turn: the next aim reads the option again.
    Ok(host().Slider("SliderPotencia", 60));
    Ok(host().Click("GolpearBolaBtn"));
    w.AdvanceSeconds(9.0);
    ASSERT_TRUE(c().ApuntaEnEstaPantalla());
    EXPECT_TRUE(tramo().visible);
}

}  // namespace
}  // namespace tg::test

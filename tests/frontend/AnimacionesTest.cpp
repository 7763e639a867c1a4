// The interface animations: the pulsing alpha, the spin, and the toss coin drawn from that spin.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/AnimacionAlpha.h"
#include "frontend/EfectoGirar.h"
#include "frontend/MonedaSorteo.h"
#include "runtime/World.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

constexpr double kFrame = 0.02;

class Animaciones : public ::testing::Test {
  protected:
    Animaciones() { w.console().SetEcho(false); }
    World w;
    GameObject& o = w.CreateObject("Elemento");
};

// 0.2 to 1 at 1 per second from 0.5: up about 1 per second, turning just past 1, down, turning just past
// 0.2, and so on; never more than one frame's step beyond a bound.
TEST_F(Animaciones, AlphaPulsesBetweenItsBoundsTurningAfterPassingThem) {
    Image& img = o.AddComponent<Image>(ImageDef{.color = {1.f, 1.f, 1.f, 0.5f}});
    auto& a = o.AddComponent<AnimacionAlpha>();
    a._imagen = &img;
    a.AlphaMin = 0.2f;
    a.AlphaMax = 1.f;
    a.Velocidad = 1.f;
    EXPECT_TRUE(a.DireccionBool);
    w.Advance(kFrame);  // Start
    float prev = img.color().a, hi = 0.f, lo = 1.f;
    int turns = 0;
    bool subiendo = true;
    for (int i = 0; i < 300; ++i) {
        w.Advance(kFrame);
        const float al = img.color().a;
        EXPECT_NEAR(std::abs(al - prev), kFrame, 1e-4) << "frame " << i;
        const bool sube = al > prev;
        if (sube != subiendo) {
            ++turns;
            // It turns only after passing a bound.
            EXPECT_TRUE(subiendo ? prev > 1.f : prev < 0.2f) << prev;
            subiendo = sube;
        }
        hi = std::max(hi, al);
        lo = std::min(lo, al);
        prev = al;
    }
    EXPECT_GE(turns, 6);  // 6 s at 1 per second over a 0.8 range
    EXPECT_LE(hi, 1.f + kFrame + 1e-4);
    EXPECT_GE(lo, 0.2f - kFrame - 1e-4);
    EXPECT_GT(hi, 1.f);
    EXPECT_LT(lo, 0.2f);
}

// The image moves first; its bound test can turn the shared flag before the text moves.
TEST_F(Animaciones, TextMovesByTheFlagAsTheImageLeftIt) {
    Image& img = o.AddComponent<Image>(ImageDef{.color = {1.f, 1.f, 1.f, 0.99f}});
    Text& txt = o.AddComponent<Text>(TextDef{.color = {1.f, 1.f, 1.f, 0.5f}});
    auto& a = o.AddComponent<AnimacionAlpha>();
    a._imagen = &img;
    a._text = &txt;
    a.AlphaMin = 0.f;
    a.AlphaMax = 1.f;
    a.Velocidad = 1.f;
    a.Update(0.02f);
    EXPECT_NEAR(img.color().a, 1.01f, 1e-5);
    EXPECT_FALSE(a.DireccionBool);
    EXPECT_NEAR(txt.color().a, 0.48f, 1e-5);
}

TEST_F(Animaciones, AlphaWithoutWidgetsOrSpeedChangesNothing) {
    auto& vacio = o.AddComponent<AnimacionAlpha>();
    vacio.Update(0.5f);
    EXPECT_TRUE(vacio.DireccionBool);
    GameObject& p = w.CreateObject("Quieto");
    Text& txt = p.AddComponent<Text>(TextDef{.color = {1.f, 0.f, 0.f, 0.7f}});
    auto& quieto = p.AddComponent<AnimacionAlpha>();
    quieto._text = &txt;
    quieto.Velocidad = 0.f;
    quieto.AlphaMin = 0.2f;
    for (int i = 0; i < 50; ++i) w.Advance(kFrame);
    EXPECT_FLOAT_EQ(txt.color().a, 0.7f);
    // A widget destroyed under it is skipped.
    w.Destroy(p);
    w.Advance(kFrame);
}

struct Giro {
    float velocidad;
    Vec3 inicial;  // Euler degrees
};

class Girar : public Animaciones, public ::testing::WithParamInterface<Giro> {};

// One second of spin turns the element by Velocidad degrees about its own vertical axis: its own up
// stays where it was, whatever tilt the scene gave it.
TEST_P(Girar, SpinsAboutItsOwnVerticalAxis) {
    const Giro& g = GetParam();
    o.SetLocalEulerAngles(g.inicial);
    const Quat antes = o.localRotation();
    o.AddComponent<EfectoGirar>().Velocidad = g.velocidad;
    w.Advance(kFrame);  // Start and a first frame
    for (int i = 1; i < 50; ++i) w.Advance(kFrame);
    const Quat esperado = antes * glm::angleAxis(glm::radians(g.velocidad * 1.f), kUp);
    EXPECT_GT(std::abs(glm::dot(o.localRotation(), esperado)), 0.9999f);
    const Vec3 up = o.localRotation() * kUp, upAntes = antes * kUp;
    EXPECT_NEAR(glm::distance(up, upAntes), 0.f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Animaciones, Girar,
                         ::testing::Values(Giro{90.f, {0.f, 0.f, 0.f}}, Giro{-90.f, {0.f, 0.f, 0.f}},
                                           Giro{45.f, {30.f, 10.f, 20.f}}, Giro{0.f, {15.f, 40.f, 5.f}}));

// The flat coin: its width follows the cosine of the spin, its face changes while the back shows.
TEST_F(Animaciones, TossCoinNarrowsAndTurnsItsFaceWithTheSpin) {
    Image& cara = w.CreateObject("Cara", &o).AddComponent<Image>(ImageDef{.picture = "icon_ball"});
    auto& m = o.AddComponent<MonedaSorteo>();
    m.Cara = &cara;
    o.SetLocalEulerAngles({0.f, 60.f, 0.f});
    m.Update(0.f);
    EXPECT_NEAR(o.localScale().x, 0.5f, 1e-4);
    EXPECT_EQ(cara.picture(), m.CaraA);
    o.SetLocalEulerAngles({0.f, 180.f, 0.f});
    m.Update(0.f);
    EXPECT_NEAR(o.localScale().x, 1.f, 1e-4);
    EXPECT_EQ(cara.picture(), m.CaraB);
    o.SetLocalEulerAngles({0.f, 90.f, 0.f});
    m.Update(0.f);
    EXPECT_GT(o.localScale().x, 0.f) << "edge on, a sliver stays";
    EXPECT_LT(o.localScale().x, 0.1f);
    EXPECT_FLOAT_EQ(o.localScale().y, 1.f);
}

}  // namespace
}  // namespace tg::test

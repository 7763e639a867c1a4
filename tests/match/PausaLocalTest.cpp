// The pause menu of a local match stops the match on the real scene 3: a rolling shot stands still under
// it, the judgement waits, nothing under the menu can be pressed or dragged, and after it closes play
// goes on exactly where it stopped.
#include <cmath>
#include <map>

#include "PartidoLocal.h"
#include "ui/UISystem.h"
#include "ui/Widget.h"

namespace tg::test {
namespace {

const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
const std::vector<Vec3> kP2{{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

struct Cuerpo {
    Vec3 pos, vel;
    bool operator==(const Cuerpo&) const = default;
};

// One match of its own world, run by the test.
class Corrida : public PartidoLocal {
  public:
    void TestBody() override {}
    using PartidoLocal::Abrir;
    using PartidoLocal::c;
    using PartidoLocal::ColocarTodas;
    using PartidoLocal::host;
    using PartidoLocal::lineas;
    using PartidoLocal::p;
    using PartidoLocal::Tirar;
    using PartidoLocal::w;

    // Every ball and the football, in creation order.
    std::vector<Cuerpo> Mesa() {
        std::vector<Cuerpo> out;
        for (GameObject* o : w.objects())
            if (o->alive() && o->activeInHierarchy() && (o->tag() == "Bola" || o->name() == "BolaFutbol"))
                if (auto* b = o->GetComponent<Body>()) out.push_back({o->position(), b->velocity()});
        return out;
    }
    long Paso() const { return std::lround(w.matchTime() / GameClock::kFixedStep); }

    // Frames until the shot is judged (the turn passes), recording the table at each match step; the
    // match step of the judgement.
    long HastaElJuicio(std::map<long, std::vector<Cuerpo>>& pasos) {
        for (int i = 0; i < 1000 && c().playerActivo.get() == &p(1); ++i) {
            w.Advance(GameClock::kFixedStep);
            pasos[Paso()] = Mesa();
        }
        return Paso();
    }
    void Pausa(const char* boton) {
        ASSERT_TRUE(host().Click(boton).ok) << boton;
        w.Advance(GameClock::kFixedStep);
    }
};

// A clean shot that touches the football and rolls on for seconds.
void EnJuego(Corrida& r) {
    r.Abrir(3);
    r.ColocarTodas(kP1, kP2);
    r.Tirar(kP1[0], {0, 0, 0}, 120);
}

TEST(PausaLocal, ARollingShotStandsStillUnderTheMenuAndGoesOnExactlyWhereItStopped) {
    Corrida sin, con;
    EnJuego(sin);
    EnJuego(con);
    ASSERT_EQ(sin.Paso(), con.Paso());
    std::map<long, std::vector<Cuerpo>> pasosSin, pasosCon;
    const long juicioSin = sin.HastaElJuicio(pasosSin);

    con.w.AdvanceSeconds(1.0);
    con.Pausa("PausaBtn");
    ASSERT_TRUE(con.w.paused());
    const std::vector<Cuerpo> quieta = con.Mesa();
    const long enPausa = con.Paso();
    bool rodaba = false;
    for (const Cuerpo& b : quieta) rodaba |= glm::length(b.vel) > 0.1f;
    ASSERT_TRUE(rodaba) << "the shot is still rolling when the menu opens";
    const size_t lineasAntes = con.lineas().size();
    for (int i = 0; i < 150; ++i) {  // 3 s of paused game time
        con.w.Advance(GameClock::kFixedStep);
        ASSERT_EQ(con.Mesa(), quieta) << "a ball moved under the pause menu";
    }
    EXPECT_EQ(con.Paso(), enPausa) << "the match clock stands still";
    EXPECT_EQ(con.lineas().size(), lineasAntes) << "no judgement while paused";
    EXPECT_EQ(con.c().playerActivo.get(), &con.p(1));
    EXPECT_EQ(pasosSin.at(enPausa), quieta) << "the pause caught the table as the unpaused shot had it";

    con.Pausa("ContinuarBtn");
    ASSERT_FALSE(con.w.paused());
    const long juicioCon = con.HastaElJuicio(pasosCon);
    EXPECT_EQ(juicioCon, juicioSin) << "the judgement comes at the same match time";
    for (const auto& [paso, mesa] : pasosCon) EXPECT_EQ(pasosSin.at(paso), mesa) << "match step " << paso;
    EXPECT_EQ(con.lineas().size() - lineasAntes, sin.lineas().size() - lineasAntes)
        << "the same lines follow";
}

// Under the menu neither a press on the strike button, a drag on the table nor a key does anything;
// once it closes the controls work again.
TEST(PausaLocal, NothingUnderTheMenuCanBePressedDraggedOrKeyed) {
    Corrida r;
    r.Abrir(3);
    r.ColocarTodas(kP1, kP2);
    GameObject* palo = r.w.Find("Palo");
    GameObject* golpear = r.w.Find("GolpearBolaBtn");
    ASSERT_TRUE(palo && golpear);
    const Vec2 boton = golpear->GetComponent<Widget>()->ScreenCenter();
    r.Pausa("PausaBtn");
    const Quat giro = palo->rotation();
    const std::vector<Cuerpo> mesa = r.Mesa();
    const size_t lineas = r.lineas().size();

    EXPECT_FALSE(r.host().Click("GolpearBolaBtn").ok) << "the strike button is covered";
    EXPECT_FALSE(r.host().Aim({1.f, 0.f, 1.f}).ok) << "the table is covered";
    UISystem& ui = r.w.GetSystem<UISystem>();
    ui.PushPointerDown(1, boton);  // a finger on the strike button, straight through the input queue
    r.w.Advance(GameClock::kFixedStep);
    ui.PushPointerUp(1, boton);
    r.w.Advance(GameClock::kFixedStep);
    const Vec2 centro = r.w.screenSize() * 0.5f;  // a drag across the middle of the table
    ui.PushPointerDown(2, centro);
    for (int i = 1; i <= 10; ++i) {
        ui.PushPointerMove(2, centro + Vec2(15.f * float(i), 8.f * float(i)));
        r.w.Advance(GameClock::kFixedStep);
    }
    ui.PushPointerUp(2, centro + Vec2(150.f, 80.f));
    for (const char* key : {"space", "Left", "Down"}) {  // strike, turn, power
        EXPECT_TRUE(r.host().Key(key, KeyAction::Tap).ok) << key;
        r.w.AdvanceSeconds(0.2);
    }
    r.w.AdvanceSeconds(2.0);
    EXPECT_TRUE(r.w.Find("MenuPausa"));
    EXPECT_EQ(palo->rotation(), giro) << "the cue did not turn";
    EXPECT_EQ(r.Mesa(), mesa) << "nothing was struck";
    EXPECT_EQ(r.lineas().size(), lineas);

    r.Pausa("ContinuarBtn");
    r.Tirar(kP1[0], {0, 0, 0}, 120);
    r.w.AdvanceSeconds(0.5);
    EXPECT_NE(r.Mesa(), mesa) << "after the menu the strike is played";
}

}  // namespace
}  // namespace tg::test

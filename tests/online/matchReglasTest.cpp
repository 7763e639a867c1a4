// The rules of the online match carried out between two worlds: goals, fouls, kick-offs and the
// re-placement of a rival's ball, each applied on both clients in the server's order. After every
// judgement both clients agree on the match state and hold every body at the same spot.
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "match/Colocacion.h"
#include "matchDosMundos.h"
#include "physics/Body.h"
#include "physics/SphereCollider.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

class Reglas : public DosMundos {
  protected:
    void SetUp() override {
        Conectar();
        Abrir();
        ColocarLasDeSiempre();
    }
    // On the striker's table (the authority during its shot) the football lies at `at`.
    void Futbol(Vec3 at) {
        GameObject& f = *Activo().c().BolaFutbol;
        f.GetComponent<Body>()->Halt();
        f.SetPosition(at);
    }
    // A ball of side `lado` lies at `at` on the striker's table.
    void BolaDe(int lado, size_t i, Vec3 at) {
        GameObject& o = *Activo().Bolas(lado).at(i);
        o.GetComponent<Body>()->Halt();
        o.SetPosition(at);
    }
    // Waits out the judgement (6 s after the strike) and its 2-second resolution, with the round trips.
    void Juicio(double s = 9.0) {
        Pasos(s);
        ExpectAcuerdo("after the judgement");
        ExpectMismasPosiciones("after the judgement");
    }
    std::string Silbato(ClienteOnline& k) {
        return k.w.Find("SilbatoCartelTexto")->GetComponent<Text>()->text();
    }
};

TEST_F(Reglas, AGoalCountsOnBothClientsAndTheKickOffPutsEveryBallBack) {
    Llevar({2.2f, 0, 0});
    Futbol({3.0f, 0, 0});
    Tirar({2.2f, 0, 0}, {4.4f, 0, 0}, 150);
    Pasos(2.0);
    EXPECT_EQ(a->Cuenta("Gol A FAVOR"), 1u) << "the striker judges the goal";
    EXPECT_EQ(b->Cuenta("Gol A FAVOR"), 0u) << "the other client's goals judge nothing";
    EXPECT_EQ(a->lado(1).GolesActuales, 1);
    EXPECT_EQ(b->lado(1).GolesActuales, 1);
    Juicio();
    EXPECT_EQ(a->ladoActivo(), 2);
    for (ClienteOnline* k : {a.get(), b.get()}) {
        for (GameObject* o : k->w.FindObjectsWithTag("Bola"))
            EXPECT_LT(glm::distance(o->position(), o->GetComponent<Bola>()->PosInicial), 0.02f)
                << "kick-off spot";
        EXPECT_LT(glm::length(k->c().BolaFutbol->position()), 0.02f);
        EXPECT_TRUE(k->c().BolaFutbol->GetComponent<SphereCollider>()->enabled())
            << "on again at the kick-off";
    }
}

TEST_F(Reglas, AGoalWithAFoulIsTakenBackBeforeTheTurnPasses) {
    // A goal, and the striker's own ball in the other goal (this goal is shut once it scored): a foul.
    Llevar({2.2f, 0, 0});
    Futbol({3.0f, 0, 0});
    Tirar({2.2f, 0, 0}, {4.4f, 0, 0}, 150);
    Pasos(1.5);
    BolaDe(1, 1, {-4.25f, 0, 0.3f});
    Pasos(0.5);
    EXPECT_EQ(a->Cuenta("Gol A FAVOR"), 1u);
    EXPECT_EQ(b->lado(1).GolesActuales, 1);
    Juicio();
    EXPECT_EQ(a->lado(1).GolesActuales, 0) << "AnularGol";
    EXPECT_EQ(b->lado(1).GolesActuales, 0);
    EXPECT_EQ(a->ladoActivo(), 2);
    EXPECT_TRUE(a->lado(2).DobleTurno && b->lado(2).DobleTurno) << "the rival's double turn";
    EXPECT_EQ(a->Bolas(1).size(), 2u) << "the own ball went for good";
    EXPECT_EQ(b->Bolas(1).size(), 2u) << "on both clients";
    EXPECT_EQ(a->Cuenta("Falta Propia"), 1u);
    EXPECT_EQ(b->Cuenta("Falta Propia"), 1u);
    EXPECT_FALSE(colocacion::EnArco(*b->c().BolaFutbol)) << "the football is back on the pitch";
}

TEST_F(Reglas, AnOwnGoalWithoutTouchingTheFootballKicksOffThenFouls) {
    Llevar({-2.f, 0, 1.8f});
    Futbol({0.f, 0, 0});
    Tirar({-2.f, 0, 1.8f}, {-2.f, 0, 3.f}, 60);
    Futbol({-4.25f, 0, 0});  // rolled into side 1's own goal while its ball went nowhere near it
    Pasos(1.0);
    EXPECT_EQ(a->Cuenta("Gol en Contra"), 1u);
    EXPECT_EQ(b->lado(2).GolesActuales, 1) << "the rival scores";
    Pasos(5.5);
    EXPECT_EQ(a->Cuenta("Gol en Contra comprobado"), 1u);
    EXPECT_EQ(Silbato(*b), "Ana does not touch the ball");
    Juicio(3.0);
    EXPECT_EQ(a->ladoActivo(), 2);
    EXPECT_TRUE(b->lado(2).DobleTurno);
    EXPECT_EQ(b->lado(2).GolesActuales, 1) << "an own goal is not taken back";
    // The own goal's sign and sound are the other modes' own goal, on both clients.
    for (ClienteOnline* k : {a.get(), b.get()}) {
        SCOPED_TRACE(k == a.get() ? "striker" : "other client");
        EXPECT_EQ(k->c().GolPlayerText->text(), "goal against of Ana");
        std::vector<float> volumenes;
        for (const AudioSystem::Played& p : k->w.GetSystem<AudioSystem>().played())
            if (p.clip == k->c().GolClip) volumenes.push_back(p.volume);
        ASSERT_EQ(volumenes.size(), 1u);
        EXPECT_FLOAT_EQ(volumenes[0], k->c().audioSource1->volume * 0.7f);
    }
}

TEST_F(Reglas, ARivalBallInAGoalIsPlacedAgainByItsOwner) {
    Llevar({2.2f, 0, 0});
    Futbol({3.0f, 0, 0});
    Tirar({2.2f, 0, 0}, {2.2f, 0, 3.f}, 60);
    Pasos(0.5);
    BolaDe(2, 0, {4.25f, 0, 0.2f});  // a rival ball rolled into goal 2 in the striker's shot
    Pasos(1.5);
    EXPECT_EQ(a->Cuenta("Falta Al rival"), 1u);
    EXPECT_EQ(b->Cuenta("Falta Al rival"), 1u);
    EXPECT_TRUE(b->lado(2).FaltaAFavor);
    EXPECT_FALSE(b->c().BolasPosicionadas);
    // The striker stays active until its shot is judged, with nothing of its own to put down: no
    // place-ball button, and a press changes nothing (neither its ball's kick-off spot nor the turn).
    Paso();
    GameObject& golpeada = *a->c().playerActivo->BolaSeleccionada;
    const Vec3 saque = golpeada.GetComponent<Bola>()->PosInicial;
    EXPECT_FALSE(a->w.Find("ButtonColocarBola")) << "shown to the striker";
    EXPECT_FALSE(Dedo(*a).Click("ButtonColocarBola").ok);
    a->c().SoltarBola();  // as a press would
    Pasos(0.5);
    EXPECT_EQ(golpeada.GetComponent<Bola>()->PosInicial, saque);
    EXPECT_EQ(b->w.FindByNetworkId(golpeada.networkId())->GetComponent<Bola>()->PosInicial, saque);
    Juicio();
    ASSERT_EQ(b->ladoActivo(), 2);
    EXPECT_TRUE(b->lado(2).DobleTurno);
    // Its owner puts it down again: EstablecerPosicion, the placed report, ConservarTurno, the football.
    Colocar(2.5f, 1.f, 3.0);
    ExpectAcuerdo("after the re-placement");
    EXPECT_TRUE(a->c().BolasPosicionadas && b->c().BolasPosicionadas);
    EXPECT_EQ(b->ladoActivo(), 2) << "the re-placing side stays to move";
    ExpectMismasPosiciones("after the re-placement");
    for (ClienteOnline* k : {a.get(), b.get()}) EXPECT_TRUE(k->c().BolaFutbol->activeSelf());
}

// One shot sends two of side 2's balls into the two goals: its client puts both down again, one after
// the other, before the turn goes on, and both clients agree on every ball.
TEST_F(Reglas, TwoRivalBallsInTheTwoGoalsOfOneShotAreBothPlacedAgainByTheirOwner) {
    Llevar({2.2f, 0, 0});
    Futbol({3.0f, 0, 0});
    Tirar({2.2f, 0, 0}, {2.2f, 0, 3.f}, 60);
    Pasos(0.5);
    BolaDe(2, 0, {4.25f, 0, 0.2f});
    Pasos(0.3);
    BolaDe(2, 1, {-4.25f, 0, 0.2f});
    Pasos(1.2);
    EXPECT_EQ(a->Cuenta("Falta Al rival"), 2u);
    EXPECT_EQ(b->Cuenta("Falta Al rival"), 2u);
    EXPECT_EQ(b->lado(2).BolasList.size(), 2u) << "both wait to be put down";
    Juicio();
    ASSERT_EQ(b->ladoActivo(), 2);
    Colocar(2.5f, 1.f, 1.0);
    EXPECT_FALSE(b->c().BolasPosicionadas) << "the second still waits";
    EXPECT_EQ(b->ladoActivo(), 2);
    Colocar(2.5f, -1.f, 3.0);
    ExpectAcuerdo("after both re-placements");
    EXPECT_TRUE(a->c().BolasPosicionadas && b->c().BolasPosicionadas);
    EXPECT_EQ(b->ladoActivo(), 2) << "the re-placing side stays to move";
    ExpectMismasPosiciones("after both re-placements");
    for (ClienteOnline* k : {a.get(), b.get()}) {
        SCOPED_TRACE(k == a.get() ? "striker" : "re-placing client");
        int puestas = 0;
        for (GameObject* o : k->Bolas(2))
            for (Vec3 spot : {Vec3(2.5f, 0.f, 1.f), Vec3(2.5f, 0.f, -1.f)})
                if (glm::distance(o->GetComponent<Bola>()->PosInicial, spot) < 0.1f) ++puestas;
        EXPECT_EQ(puestas, 2) << "both balls where they were put";
        EXPECT_TRUE(k->c().BolaFutbol->activeSelf());
    }
}

TEST_F(Reglas, ABallPlacedAgainAfterAFoulMayGoOnEitherHalfAsOnOneDevice) {
    Llevar({2.2f, 0, 0});
    Futbol({3.0f, 0, 0});
    Tirar({2.2f, 0, 0}, {2.2f, 0, 3.f}, 60);
    Pasos(0.5);
    BolaDe(2, 0, {4.25f, 0, 0.2f});
    Juicio(8.5);
    ASSERT_EQ(b->ladoActivo(), 2);
    ASSERT_TRUE(b->lado(2).FaltaAFavor);
    // Only the centre circle is closed to the re-placed ball, on both clients.
    for (ClienteOnline* k : {a.get(), b.get()}) {
        SCOPED_TRACE(k == a.get() ? "striker" : "re-placing client");
        EXPECT_TRUE(k->c().CirculoCentralCollider->activeSelf());
        EXPECT_FALSE(k->c().Pl1ColliderPosicion->activeSelf()) << "the rival's half closed again";
        EXPECT_FALSE(k->c().Pl2ColliderPosicion->activeSelf());
    }
    // Side 2 puts its ball down in side 1's half.
    Colocar(-2.5f, 1.f, 3.0);
    ExpectAcuerdo("after the re-placement");
    EXPECT_TRUE(a->c().BolasPosicionadas && b->c().BolasPosicionadas);
    EXPECT_EQ(b->ladoActivo(), 2);
    for (ClienteOnline* k : {a.get(), b.get()}) {
        GameObject* puesta = nullptr;
        for (GameObject* o : k->Bolas(2))
            if (glm::distance(o->GetComponent<Bola>()->PosInicial, Vec3(-2.5f, 0.f, 1.f)) < 0.1f) puesta = o;
        EXPECT_TRUE(puesta) << (k == a.get() ? "striker" : "re-placing client") << ": not where it was put";
    }
    ExpectMismasPosiciones("after the re-placement");
}

// On a slow line the striker stops its table the moment its ball is in a goal, as on one device, and
// not when the foul comes back a round trip later: where the bodies rest does not hang on the line.
class ReglasLineaLenta : public DosMundos {};

TEST_F(ReglasLineaLenta, ABallInAGoalStopsTheStrikersTableBeforeItsFoulComesBack) {
    Conectar(1, Degradacion{.rtt = 0.4});
    Abrir();
    ColocarLasDeSiempre();
    ClienteOnline& k = Activo();
    Llevar({-3.6f, 0, 0.3f});
    GameObject& f = *k.c().BolaFutbol;
    f.GetComponent<Body>()->SetVelocity({0.f, 0.f, 1.5f});  // the football still rolls from the last shot
    Tirar({-3.6f, 0, 0.3f}, {-4.6f, 0, 0.3f}, 200);
    double parado = -1.0;
    Vec3 donde{0.f};
    for (int i = 0; i < 150 && parado < 0.0; ++i) {
        Paso();
        if (glm::length(f.GetComponent<Body>()->velocity()) < 1e-4f) {
            parado = t;
            donde = f.position();
        }
    }
    ASSERT_GE(parado, 0.0) << "the football never stopped";
    EXPECT_EQ(k.Cuenta("Falta Propia"), 0u) << "stopped only when the foul came back";
    Pasos(1.0);
    EXPECT_EQ(k.Cuenta("Falta Propia"), 1u);
    Pasos(8.0);
    ExpectAcuerdo("after the judgement");
    ExpectMismasPosiciones("after the judgement");
    EXPECT_LT(glm::distance(f.position(), donde), 0.01f) << "the football rests where the ball went in";
}

}  // namespace
}  // namespace tg::test

// What a ball entering a goal means in the local match, and the cases the rules leave to the game:
// a player with no ball left, equal colours, a damaged saved record.
#include "PartidoLocal.h"
#include "physics/Body.h"
#include "render/MeshRenderer.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
// The first ball stands at z = 0 just in front of goal 2, so a straight shot along that line from
// x = 2.8 drives it in. Tests that need the goal mouth clear pass their own list instead.
const std::vector<Vec3> kP2{{3.4f, 0, 0}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

// Compares whole lines, so a message that merely begins with the same words is not counted.
size_t Cuenta(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

// Adds a way to start a shot from a chosen spot, so a test need not play several turns to get a
// ball near the goal.
class Goles : public PartidoLocal {
  protected:
    // Puts the active player's first ball at `at` (as if it had rolled there) and prepares the shot.
    void Llevar(Vec3 at) {
        PlayerCtrlEntrenamiento& a = *c().playerActivo;
        a.BolasList.front()->SetPosition(at);
        // The index is set back to the first ball before PrepararTiro, so the shot is prepared
        // with the ball that was just moved. Without the new preparation the cue would still be
        // where the ball used to be.
        a.bolaIndice = 0;
        a.PrepararTiro();
        w.AdvanceSeconds(0.04);
    }
};

// A player's own ball lost in a goal costs it for good and counts as a foul. The goal is expected
// to stay active, unlike after a rival ball, where it switches off.
TEST_F(Goles, ShootersOwnBallInAGoalIsRemovedAndTheGoalStaysLive) {
    Abrir(3);
    ColocarTodas(kP1, {{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}});
    Llevar({3.3f, 0.f, 0.2f});
    // The target at x = 4.4 lies beyond the goal line, so the ball is sent through the mouth and
    // not merely up to it.
    Tirar({3.3f, 0.f, 0.2f}, {4.4f, 0.f, 0.2f}, 150);
    w.AdvanceSeconds(2.0);
    EXPECT_EQ(Cuenta(lineas(), "Falta Propia"), 1u);
    EXPECT_EQ(Bolas(1).size(), 2u) << "gone for good";
    EXPECT_TRUE(c().Arco2->activeSelf()) << "the goal stays live for the rest of the shot";
    EXPECT_EQ(w.Find("SilbatoCartelTexto")->GetComponent<Text>()->text(), "Foul of Ana");
    // Together with the first 2 s this makes 8.5 s, past the judgement at 6 s and the 2 s wait
    // that follows a foul.
    w.AdvanceSeconds(6.5);
    EXPECT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_TRUE(p(2).DobleTurno);
    EXPECT_EQ(p(1).BolasEnMesa(), 2);
}

// Follows one ball from the goal back to play. The foul reopens placement at once, but the turn
// reaches the owner only after the judgement and its wait. Placing the ball then closes placement
// and hands play to player 1.
TEST_F(Goles, RivalBallInAGoalGoesBackToItsOwnerToBePlacedAgain) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    Llevar({2.8f, 0.f, 0.f});
    Tirar({2.8f, 0.f, 0.f}, {4.4f, 0.f, 0.f}, 250);
    w.AdvanceSeconds(2.0);
    EXPECT_EQ(Cuenta(lineas(), "Falta Al rival"), 1u);
    // Keeps hold of the same ball for the later checks, since the owner's selection may change
    // once it is placed.
    GameObject& devuelta = *p(2).BolaSeleccionada;
    EXPECT_TRUE(p(2).FaltaAFavor);
    EXPECT_FALSE(c().BolasPosicionadas);
    EXPECT_FALSE(c().Arco2->activeSelf()) << "the goal switches itself off";
    // While placement is reopened the owner's list holds just the returned ball.
    EXPECT_EQ(p(2).BolasList.size(), 1u);
    EXPECT_TRUE(devuelta.GetComponent<SphereCollider>()->isTrigger());
    EXPECT_TRUE(w.Find("ButtonColocarBola")) << "its button shows before the judgement";
    w.AdvanceSeconds(6.5);  // judgement, then 2 s later the owner's turn to place it
    ASSERT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_TRUE(p(2).DobleTurno);
    Colocar(2.5f, 1.f);
    EXPECT_TRUE(c().BolasPosicionadas);
    EXPECT_EQ(c().playerActivo.get(), &p(1)) << "play restarts with player 1";
    EXPECT_FALSE(devuelta.GetComponent<SphereCollider>()->isTrigger());
    EXPECT_NEAR(glm::length(c().BolaFutbol->position()), 0.f, 0.05f);
}

// One shot sends two of player 2's balls into the two goals (each goal takes one and switches off):
// both go back to player 2, wait side by side, and are put down again one after the other in player
// 2's turn before play restarts; neither is left waiting beside the pitch.
TEST_F(Goles, TwoRivalBallsInTheTwoGoalsOfOneShotAreBothPlacedAgain) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    Tirar(p(1).BolaSeleccionada->position(), {-3.f, 0.f, 0.f}, 100);
    w.AdvanceSeconds(0.1);
    GameObject& una = *Bolas(2)[0];
    GameObject& otra = *Bolas(2)[1];
    for (auto [ball, at] :
         {std::pair{&una, Vec3{4.3f, 0.f, 0.2f}}, std::pair{&otra, Vec3{-4.3f, 0.f, 0.2f}}}) {
        ball->SetPosition(at);
        ball->GetComponent<Body>()->Halt();
        w.AdvanceSeconds(0.5);
    }
    ASSERT_EQ(Cuenta(lineas(), "Falta Al rival"), 2u);
    EXPECT_EQ(p(2).BolasList.size(), 2u) << "both wait to be put down";
    EXPECT_GT(glm::distance(una.position(), otra.position()), 0.3f) << "side by side, not on one spot";
    w.AdvanceSeconds(7.0);  // the judgement, then 2 s later player 2's turn to place them
    ASSERT_EQ(c().playerActivo.get(), &p(2));
    Colocar(2.5f, 1.f);
    EXPECT_FALSE(c().BolasPosicionadas) << "the second still waits";
    ASSERT_EQ(c().playerActivo.get(), &p(2)) << "player 2 puts both down";
    Colocar(2.5f, -1.f);
    ASSERT_TRUE(c().BolasPosicionadas);
    EXPECT_EQ(c().playerActivo.get(), &p(1)) << "play restarts with player 1";
    for (GameObject* b : Bolas(2)) {
        EXPECT_FALSE(b->GetComponent<SphereCollider>()->isTrigger());
        EXPECT_TRUE(b->GetComponent<BolaEntrenamiento>()->Posicionada);
        EXPECT_GT(b->position().z, -2.9f) << "on the pitch, not where balls wait";
    }
    // The ball handed back last is the one selected, and put down first.
    EXPECT_LT(glm::distance(otra.position(), Vec3(2.5f, 0.f, 1.f)), 0.1f);
    EXPECT_LT(glm::distance(una.position(), Vec3(2.5f, 0.f, -1.f)), 0.1f);
}

// The ball waits beside the pitch while it waits to be placed again (a trigger would fall through the
// cloth), and its new spot obeys the centre circle again; the two halves stay open.
TEST_F(Goles, ARivalBallPlacedAgainWaitsBesideThePitchAndStaysOutOfTheCentreCircle) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    Llevar({2.8f, 0.f, 0.f});
    Tirar({2.8f, 0.f, 0.f}, {4.4f, 0.f, 0.f}, 250);
    w.AdvanceSeconds(2.0);
    // Everything below depends on the rival ball having gone in, so the test stops here if it did
    // not.
    ASSERT_EQ(Cuenta(lineas(), "Falta Al rival"), 1u);
    GameObject& devuelta = *p(2).BolaSeleccionada;
    auto* body = devuelta.GetComponent<Body>();
    EXPECT_TRUE(body->isKinematic());
    w.AdvanceSeconds(6.5);
    ASSERT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_NEAR(devuelta.position().y, 0.f, 0.01f) << "it has not fallen through the table";
    for (const char* control : {"GirarIzqBtn", "GirarDrchBtn", "LineaDePuntos", "SliderPotencia"})
        EXPECT_FALSE(Visible(control)) << control << ": nothing to aim while the ball is placed again";
    GameObject& ball = devuelta;
    auto* bola = ball.GetComponent<BolaEntrenamiento>();
    // This spot is about 0.42 from the centre, well inside the circle.
    Ok(host().Aim({0.3f, 0.f, 0.3f}));
    w.AdvanceSeconds(0.1);
    EXPECT_FALSE(bola->PosicionValida) << "the centre circle is forbidden again";
    Ok(host().Aim({-2.5f, 0.f, 1.f}));
    w.AdvanceSeconds(0.1);
    EXPECT_TRUE(bola->PosicionValida) << "the other half is open to a ball placed again";
    Colocar(2.5f, 1.f);
    ASSERT_TRUE(c().BolasPosicionadas);
    EXPECT_FALSE(c().CirculoColliderPosicion->activeSelf()) << "off again once play restarts";
    // The starting position is recorded anew, so a later kickoff would bring the ball to this spot
    // and not to the one it was first given.
    EXPECT_LT(glm::distance(bola->PosInicial, Vec3(2.5f, 0.f, 1.f)), 0.1f);
}

// Player 1's shot strikes a ball of player 2 first (a foul) and the football goes in; player 1's ball
// follows it into the same goal, switched off with the goal, and rests there. That ball is player 1's
// shot's: removed as its foul is carried out, never charged to player 2 when the goals come back on. The
// goal is taken back and player 2 plays on, twice.
TEST_F(Goles, ABallRestingInAGoalThatWentOffIsJudgedWithTheShotThatSentItThere) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    GameObject& suya = *p(1).BolaSeleccionada;
    Tirar(suya.position(), {0.f, 0.f, 0.f});
    const Vec3 rumbo = suya.GetComponent<Body>()->velocity();
    ASSERT_GT(glm::length(rumbo), 0.5f);
    // Player 2's ball in the way, the football in player 2's goal.
    GameObject& delRival = *Bolas(2).front();
    delRival.SetPosition(suya.position() + glm::normalize(Vec3(rumbo.x, 0.f, rumbo.z)) * 0.4f);
    delRival.GetComponent<Body>()->Halt();
    c().BolaFutbol->SetPosition({4.3f, 0.f, 0.f});
    c().BolaFutbol->GetComponent<Body>()->Halt();
    w.AdvanceSeconds(0.3);
    ASSERT_EQ(Cuenta(lineas(), "Toca bola contraria primero FOUL"), 1u);
    ASSERT_EQ(p(1).GolesActuales, 1) << "Gol A FAVOR";
    ASSERT_FALSE(c().Arco2->activeSelf()) << "the goal switched off after scoring";
    delRival.GetComponent<Body>()->Halt();  // the ball struck stays on the pitch
    suya.SetPosition({4.3f, 0.f, -0.4f});   // player 1's ball follows the football in
    suya.GetComponent<Body>()->Halt();
    w.AdvanceSeconds(1.0);
    ASSERT_TRUE(suya.activeSelf()) << "a goal switched off sees nothing";
    w.AdvanceSeconds(4.75);  // the shot is judged 6 s after the strike: a foul
    EXPECT_EQ(c().playerActivo.get(), &p(1));
    w.AdvanceSeconds(2.1);
    EXPECT_EQ(Cuenta(lineas(), "Falta Propia"), 1u) << "its own ball, judged with its shot";
    ASSERT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_EQ(p(1).GolesActuales, 0) << "the goal of a foul is taken back";
    EXPECT_EQ(Bolas(1).size(), 2u);
    EXPECT_EQ(Cuenta(lineas(), "Falta Al rival"), 0u) << "nothing is charged to player 2 before it strikes";
    EXPECT_FALSE(p(2).GolInvalido);
    EXPECT_TRUE(p(2).DobleTurno);
    EXPECT_FALSE(p(1).FaltaAFavor);
    EXPECT_TRUE(c().BolasPosicionadas) << "player 2 aims and strikes: the match goes on";
    EXPECT_TRUE(Visible("GolpearBolaBtn"));
}

// What a goal finds while no shot is under way (the table at rest, player 1 still aiming) lay there
// before the goal came on: nobody's foul, no placement owed; it goes back to its kick-off spot.
TEST_F(Goles, ABallAGoalFindsWhileNoShotIsUnderWayGoesBackToItsSpot) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    GameObject& rival = *Bolas(2).front();
    const Vec3 sitio = rival.GetComponent<BolaEntrenamiento>()->PosInicial;
    rival.SetPosition({4.3f, 0.f, 0.f});
    rival.GetComponent<Body>()->Halt();
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(Cuenta(lineas(), "Bola sacada del arco"), 1u);
    EXPECT_EQ(Cuenta(lineas(), "Falta Al rival"), 0u);
    EXPECT_LT(glm::distance(rival.position(), sitio), 0.01f);
    EXPECT_FALSE(p(1).GolInvalido);
    EXPECT_FALSE(p(2).FaltaAFavor);
    EXPECT_TRUE(c().BolasPosicionadas) << "player 1 aims and strikes";
    EXPECT_FALSE(Visible("SilbatoCartel"));
}

// Covers both outcomes of having nothing to strike: while the rival still has balls the turn moves
// on after 2 s, and when nobody has any the match ends at once.
TEST_F(Goles, PlayerWithNoBallLeftHandsTheTurnOnAndTheMatchEndsWhenNobodyHasOne) {
    Abrir(3);
    ColocarTodas(kP1, {{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}});
    for (GameObject* b : Bolas(1)) w.Destroy(*b);
    // One step runs between destroying the balls and preparing the turn, so the removal has taken
    // effect when the player's balls are looked at.
    w.Advance(0.02);
    c().ConservarTurno();  // player 1 prepares a shot with nothing to strike
    EXPECT_EQ(Cuenta(lineas(), "Sin bolas"), 1u);
    EXPECT_FALSE(w.Find("GolpearBolaBtn"));
    w.AdvanceSeconds(2.1);
    EXPECT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_TRUE(w.Find("GolpearBolaBtn"));
    for (GameObject* b : Bolas(2)) w.Destroy(*b);
    w.Advance(0.02);
    c().ConservarTurno();
    EXPECT_TRUE(c().partidoTerminado());
    EXPECT_TRUE(w.Find("FinalPartidoCartel"));
}

TEST_F(Goles, EqualColoursStripePlayerTwosBalls) {
    Abrir(3);
    // Reopen with the same colour for both players.
    juego->ColorP1 = juego->ColorP2 = 1;
    // The colours are changed on the existing game controller, so the scene has to be loaded again
    // for the balls to be built with them.
    w.LoadSceneNow(3);
    w.Advance(0.02);
    for (int owner : {1, 2})
        for (GameObject* b : Bolas(owner)) {
            const Material& m = b->GetComponentInChildren<MeshRenderer>()->material();
            // With equal colours the texture is the one thing that tells the sides apart: player 1
            // keeps plain balls and player 2 gets the striped ones.
            EXPECT_EQ(m.mainTexture, owner == 2 ? "striped" : "") << owner;
            EXPECT_EQ(m.color, juego->ColoresList[1].color);
        }
}

// Out-of-range values are treated in two ways. Ball counts and goals are clamped: 50 becomes 7, -4
// becomes 0 and 99 goals to win become 5. Others fall back to a default: colours 9 and -2 give 1
// and 0, and zero balls give 3.
TEST_F(Goles, DamagedSavedRecordIsBroughtBackIntoRange) {
    Abrir(3);
    prefs.SetInt("PlayerCtrl1ModoLocalBolasList", 50);
    prefs.SetInt("PlayerCtrl2ModoLocalBolasList", -4);
    prefs.SetInt("ColorP1ModoLocal", 9);
    prefs.SetInt("ColorP2ModoLocal", -2);
    prefs.SetInt("EstadioIndexModoLocal", 77);
    prefs.SetInt("PlayerActivoModoLocal", 7);
    prefs.SetInt("PlayerCtrl1ModoLocalGolesActuales", -3);
    prefs.SetInt("GolesParaGanarModoLocal", 99);
    prefs.SetInt("NumeroBolasModoLocal", 0);
    juego->CargarModoLocal();
    // A resumed match waits 5 s before it starts, so the last checks need slightly more than that.
    w.AdvanceSeconds(5.2);
    EXPECT_EQ(Bolas(1).size(), 7u) << "never more balls than a match can have";
    EXPECT_EQ(Bolas(2).size(), 0u);
    EXPECT_EQ(juego->ColorP1, 1);
    EXPECT_EQ(juego->ColorP2, 0);
    EXPECT_EQ(juego->GolesParaGanar, 5);
    EXPECT_EQ(juego->NumeroBolas, 3);
    EXPECT_EQ(p(1).GolesActuales, 0);
    EXPECT_EQ(c().playerActivo.get(), &p(1)) << "an unknown player to move is player 1";
    EXPECT_TRUE(c().BolasPosicionadas);
}

}  // namespace
}  // namespace tg::test

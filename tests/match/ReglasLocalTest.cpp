// The rules of a local match, played on the real scene 3 with real shots on virtual time.
#include "PartidoLocal.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

// Ball 0 of player 1 lies on the long axis, so a shot at the origin drives the football straight
// toward goal 2. Ball 1 lies near a side cushion, which makes it the one to miss with.
const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
const std::vector<Vec3> kP2{{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

// Counts whole lines that are equal, not substrings: "Gol en Contra comprobado" does not add to
// the count of "Gol en Contra".
size_t Cuenta(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

// Without a game controller, Abrir never applies its ball count: the 3 passed here is ignored and
// the scene lays 5 balls a side. The juego pointer stays null, so nothing in this test may use it.
TEST_F(PartidoLocal, SceneOnItsOwnNamesPlayersAndLaysTenPlainBalls) {
    Abrir(3, 3, /*conController=*/false);
    EXPECT_EQ(Bolas(1).size(), 5u);
    EXPECT_EQ(Bolas(2).size(), 5u);
    EXPECT_EQ(p(1).NombrePlayer, "Player1");
    EXPECT_EQ(w.Find("Player1Text")->GetComponent<Text>()->text(), "Player1");
    EXPECT_EQ(c().playerActivo.get(), &p(1));
}

// Walks the whole placement phase through the place-ball button, then checks the state that every
// shot test below starts from.
TEST_F(PartidoLocal, PlayersPlaceAlternatelyThenPlayerOneKicksOff) {
    Abrir(3);
    EXPECT_TRUE(Visible("BloqueoPantalla"));
    // Abrir has already advanced 0.1 s, so this lands just past the blocker's 4 s.
    w.AdvanceSeconds(4.0);
    EXPECT_FALSE(Visible("BloqueoPantalla")) << "the blocker goes 4 s after creation";
    std::vector<int> turns;
    for (size_t i = 0; i < 3; ++i) {
        // Read before each Colocar, because putting the ball down hands the turn over.
        turns.push_back(c().playerActivo == &p(1) ? 1 : 2);
        Colocar(kP1[i].x, kP1[i].z);
        turns.push_back(c().playerActivo == &p(1) ? 1 : 2);
        Colocar(kP2[i].x, kP2[i].z);
    }
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    EXPECT_TRUE(c().BolasPosicionadas);
    EXPECT_EQ(c().playerActivo.get(), &p(1));
    EXPECT_TRUE(Visible("PartidoComenzadoCartel"));
    EXPECT_FALSE(Visible("ButtonColocarBola"));
    EXPECT_TRUE(Visible("SliderPotencia"));
    EXPECT_TRUE(Visible("BolaFutbol"));
    // The balls must have left kinematic mode by now, or a strike could not push them.
    for (GameObject* b : w.FindObjectsWithTag("Bola")) {
        EXPECT_FALSE(b->GetComponent<Body>()->isKinematic()) << b->name();
        EXPECT_TRUE(b->GetComponent<BolaEntrenamiento>()->Posicionada);
    }
    // One change for each of the six balls; the sixth brings the turn back to player 1 for the
    // kick-off.
    EXPECT_EQ(Cuenta(lineas(), "Cambio de player"), 6u);
    EXPECT_EQ(Cuenta(lineas(), "Preparar Tiro"), 1u);
}

// One placement attempt and what the button must say about it. The same spot can be right for one
// side and wrong for the other: (2, 0, 1) is refused in turn 1 and accepted in turn 2, since
// player 1 owns negative x and player 2 positive x.
struct Spot {
    const char* name;
    int turno;  // 1: the first ball of the match; 2: player 2's first, after player 1 has put one down
    Vec3 at;
    bool valid;
    // Expected text on the place-ball button, checked along with whether it can be pressed.
    const char* label;
};

class Placement : public PartidoLocal, public ::testing::WithParamInterface<Spot> {};

// Only spots on the pitch itself are valid: not the centre circle, the rival's half, a goal mouth or a
// cushion, in every placement turn. Nothing counts as a foul while the balls are put down.
TEST_P(Placement, ButtonFollowsTheSpot) {
    Abrir(3);
    EsperarBloqueo();
    // Player 1's ball goes down at a valid spot in its own half, away from the spots under test,
    // so that an overlap cannot be the cause of a refusal.
    if (GetParam().turno == 2) Colocar(-2.f, -1.f);
    ASSERT_EQ(c().playerActivo.get(), &p(GetParam().turno));
    GameObject& ball = *c().playerActivo->BolaSeleccionada;
    Ok(host().Aim(GetParam().at));
    // Validity follows from overlaps reported as the world steps, so time must pass between the
    // drag and the checks.
    w.AdvanceSeconds(0.1);
    auto* bola = ball.GetComponent<BolaEntrenamiento>();
    EXPECT_EQ(bola->PosicionValida, GetParam().valid);
    GameObject* button = w.Find("ButtonColocarBola");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetComponent<Button>()->interactable(), GetParam().valid);
    EXPECT_EQ(button->GetComponentInChildren<Text>()->text(), GetParam().label);
    EXPECT_EQ(Bolas(1).size() + Bolas(2).size(), 6u) << "no ball is lost while placing";
    EXPECT_FALSE(Visible("SilbatoCartel")) << "no foul before play starts";
    EXPECT_FALSE(c().playerActivo->GolInvalido);
}

// The centre-circle case lies 0.5 from the middle, while the resume test below needs about 0.9 +
// 0.16 = 1.06 to be clear of the circle. The goal and cushion cases are repeated for the second
// turn with the signs turned round.
INSTANTIATE_TEST_SUITE_P(
    LocalMatch, Placement,
    ::testing::Values(Spot{"own_half", 1, {-2.f, 0, 1.f}, true, "place ball"},
                      Spot{"centre_circle", 1, {-0.5f, 0, 0.f}, false, "invalid position"},
                      Spot{"rival_half", 1, {2.f, 0, 1.f}, false, "invalid position"},
                      Spot{"own_goal_mouth", 1, {-4.3f, 0, 0.f}, false, "invalid position"},
                      Spot{"on_the_goal_line", 1, {-3.95f, 0, 0.3f}, false, "invalid position"},
                      Spot{"on_the_side_cushion", 1, {-2.f, 0, 2.6f}, false, "invalid position"},
                      Spot{"second_turn_own_half", 2, {2.f, 0, 1.f}, true, "place ball"},
                      Spot{"second_turn_goal_mouth", 2, {4.3f, 0, -0.3f}, false, "invalid position"},
                      Spot{"second_turn_side_cushion", 2, {2.f, 0, -2.62f}, false, "invalid position"},
                      Spot{"second_turn_end_cushion", 2, {4.1f, 0, 1.8f}, false, "invalid position"}),
    [](const auto& info) { return std::string(info.param.name); });

// Drags the first ball over its own goal and then the rival's, since either could claim it. The
// closing Colocar shows that the ball is still selected and that its position becomes valid again
// once it is back on the pitch.
TEST_F(PartidoLocal, ABallDraggedOverAGoalBeforePlayStaysAndCanStillBePutDown) {
    Abrir(3);
    EsperarBloqueo();
    GameObject& ball = *p(1).BolaSeleccionada;
    for (Vec3 over : {Vec3{-4.3f, 0, 0}, Vec3{4.3f, 0, 0}}) {
        Ok(host().Aim(over));
        w.AdvanceSeconds(0.2);
    }
    EXPECT_FALSE(w.console().Contains("Falta Propia"));
    EXPECT_EQ(p(1).BolaSeleccionada.get(), &ball) << "the ball is not taken by the goal";
    Colocar(-2.f, 0.f);
    EXPECT_EQ(c().playerActivo.get(), &p(2)) << "the place-ball button still works";
    EXPECT_TRUE(ball.GetComponent<BolaEntrenamiento>()->Posicionada);
}

TEST_F(PartidoLocal, OverlappingBallsAreBothInvalidUntilOneMovesAway) {
    Abrir(3);
    Colocar(-2.f, 1.f);
    Colocar(2.f, 1.f);
    // After one ball from each side the turn is back with player 1, so the selection is now its
    // second ball.
    GameObject& second = *p(1).BolaSeleccionada;
    // The centres are only 0.1 apart, far less than the 0.32 that two balls of radius 0.16 need.
    Ok(host().Aim({-2.1f, 0.f, 1.f}));  // on top of the first one
    w.AdvanceSeconds(0.1);
    EXPECT_FALSE(second.GetComponent<BolaEntrenamiento>()->PosicionValida);
    EXPECT_FALSE(Bolas(1)[0]->GetComponent<BolaEntrenamiento>()->PosicionValida) << "both report the overlap";
    Ok(host().Aim({-2.f, 0.f, -1.f}));
    w.AdvanceSeconds(0.1);
    EXPECT_TRUE(second.GetComponent<BolaEntrenamiento>()->PosicionValida);
}

// Follows the timeline of a goal: the score changes when the football enters, the judgement comes
// 6 s after the strike, and 2 s later the table is reset and the turn passes. Tirar itself
// advances 0.02 s after the press, so the checks at 6 and 8 s fall just past those moments.
TEST_F(PartidoLocal, GoalCountsAtOnceKickoffAndTurnPassAfterTheJudgement) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    // Taken before the strike, because the kick-off has to bring the balls back to exactly these
    // places.
    std::vector<Vec3> colocadas;
    for (GameObject* b : Bolas(1)) colocadas.push_back(b->position());
    Tirar(kP1[0], {0, 0, 0}, 420);
    w.AdvanceSeconds(3.0);
    EXPECT_EQ(p(1).GolesActuales, 1) << "counted when the football enters";
    EXPECT_TRUE(Visible("GolCartel"));
    EXPECT_EQ(Cuenta(lineas(), "Gol A FAVOR"), 1u);
    EXPECT_FALSE(c().Arco2->activeSelf()) << "the goal switches itself off";
    w.AdvanceSeconds(3.0);  // 6 s: the judgement
    EXPECT_EQ(c().playerActivo.get(), &p(1));
    w.AdvanceSeconds(2.0);  // 2 s later: kickoff, then the rival's turn
    EXPECT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_NEAR(glm::length(c().BolaFutbol->position()), 0.f, 0.05f);
    for (size_t i = 0; i < colocadas.size(); ++i)
        EXPECT_NEAR(glm::distance(Bolas(1)[i]->position(), colocadas[i]), 0.f, 0.01f)
            << "back where it was placed";
    EXPECT_FALSE(Visible("GolCartel"));
}

TEST_F(PartidoLocal, OwnGoalScoresForTheRivalAndKicksOffAtTheJudgement) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    // Player 1 plays from the far side of the football back toward its own goal: put the ball there.
    GameObject& b = *Bolas(1)[0];
    // Moved directly because the match no longer accepts placements once play has begun.
    b.SetPosition({0.6f, 0.f, 0.f});
    p(1).PrepararTiro();  // the cue comes to the ball where it now is
    w.AdvanceSeconds(0.04);
    Tirar({0.6f, 0.f, 0.f}, {-2.f, 0, 0}, 450);
    // 3.5 s here and 2.5 s below add up to the 6 s judgement. An own goal has no further 2 s wait,
    // unlike a goal for the shooter.
    w.AdvanceSeconds(3.5);
    EXPECT_EQ(p(2).GolesActuales, 1);
    EXPECT_TRUE(p(1).GolEnContra);
    EXPECT_EQ(Cuenta(lineas(), "Gol en Contra"), 1u);
    w.AdvanceSeconds(2.5);
    EXPECT_EQ(Cuenta(lineas(), "Gol en Contra comprobado"), 1u);
    EXPECT_EQ(c().playerActivo.get(), &p(2)) << "rival at once";
    EXPECT_NEAR(glm::length(c().BolaFutbol->position()), 0.f, 0.05f) << "kickoff at the judgement";
}

// Covers both halves of the penalty: how the double turn is granted, and how one clean shot by the
// rival uses it up without losing the turn.
TEST_F(PartidoLocal, MissingTheFootballIsAFoulAndTheRivalGetsADoubleTurn) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    // From z = -1.8 toward z = -3 the ball runs away from the football at the origin, so it cannot
    // touch it on the way out.
    Tirar(kP1[1], {-2.f, 0, -3.f}, 100);  // into the near cushion
    w.AdvanceSeconds(6.0);
    EXPECT_TRUE(Visible("SilbatoCartel"));
    EXPECT_EQ(w.Find("SilbatoCartelTexto")->GetComponent<Text>()->text(), "Ana does not touch the ball");
    // Under the sign, in the interface language (Spanish here), the rival's two shots.
    EXPECT_EQ(w.Find("SilbatoCartelDosTiros")->GetComponent<Text>()->text(),
              p(2).NombrePlayer + " tiene dos tiros");
    EXPECT_EQ(w.Find("SilbatoCartelDosTirosFormato"), nullptr) << "the template is never shown";
    EXPECT_EQ(c().playerActivo.get(), &p(1)) << "the turn passes 2 s after the judgement";
    // Makes 8 s since the strike: 6 to the judgement and 2 for the foul to pass the turn.
    w.AdvanceSeconds(2.0);
    EXPECT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_TRUE(p(2).DobleTurno);
    // Player 2 misses nothing this time: a clean shot, so the double turn keeps the turn.
    Tirar(kP2[0], {0, 0, 0}, 150);
    // At this judgement the turn stays where it was, and only the cleared flag shows that the
    // extra shot has been spent.
    w.AdvanceSeconds(6.0);
    EXPECT_EQ(c().playerActivo.get(), &p(2)) << "double turn used: shooter again";
    EXPECT_FALSE(p(2).DobleTurno);
}

TEST_F(PartidoLocal, StruckBallTouchingARivalBallFirstIsAFoul) {
    Abrir(3);
    ColocarTodas({{-1.5f, 0, -1.5f}, {-2.f, 0, 1.8f}, {-3.f, 0, 0}},
                 {{1.5f, 0, -1.5f}, {2.f, 0, 1.8f}, {3.f, 0, 0}});
    // Shooter and rival ball share the line z = -1.5, so the straight path passes the football at
    // the origin well to one side.
    Tirar({-1.5f, 0, -1.5f}, {1.5f, 0, -1.5f}, 300);
    // The foul is raised at the contact, so the line and the sign are already there long before
    // the judgement.
    w.AdvanceSeconds(2.0);
    EXPECT_EQ(Cuenta(lineas(), "Toca bola contraria primero FOUL"), 1u);
    EXPECT_EQ(w.Find("SilbatoCartelTexto")->GetComponent<Text>()->text(),
              "Ana touches opponent's ball first");
    w.AdvanceSeconds(6.0);
    EXPECT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_TRUE(p(2).DobleTurno);
}

TEST_F(PartidoLocal, CleanShotWithoutGoalPassesTheTurnAtTheJudgement) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    Tirar(kP1[0], {0, 0, 0}, 120);  // touches the football, no goal
    w.AdvanceSeconds(5.9);
    EXPECT_EQ(c().playerActivo.get(), &p(1));
    w.AdvanceSeconds(0.2);
    EXPECT_EQ(c().playerActivo.get(), &p(2)) << "rival at once";
    EXPECT_FALSE(p(2).DobleTurno);
    EXPECT_FALSE(w.Find("SilbatoCartel"));
}

TEST_F(PartidoLocal, GoalWithAFoulInTheSameShotIsTakenBackTwoSecondsAfterTheJudgement) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    Tirar(kP1[0], {0, 0, 0}, 420);
    w.AdvanceSeconds(3.0);
    ASSERT_EQ(p(1).GolesActuales, 1) << "the goal shows and counts at once";
    EXPECT_TRUE(Visible("GolCartel"));
    p(1).GolInvalido = true;  // a foul of the same shot (as a ball in a goal or a rival ball first raises it)
    w.AdvanceSeconds(3.0);    // the judgement
    // The judgement alone leaves the score as it is; the goal comes off only with the delayed step
    // 2 s later.
    EXPECT_EQ(p(1).GolesActuales, 1);
    w.AdvanceSeconds(2.0);
    EXPECT_EQ(p(1).GolesActuales, 0);
    EXPECT_TRUE(w.console().Contains("Gol anulado"));
    EXPECT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_TRUE(p(2).DobleTurno);
    // The football stays where the shot left it, unlike in the next test, where it rests in the
    // net and has to be brought out.
    EXPECT_GT(glm::length(c().BolaFutbol->position()), 1.f) << "no kickoff after an annulled goal";
}

// An annulled goal does not reset the table, but a football lying in the net would be out of play.
// This test checks that it alone is moved, and that the goals do not count it again once they are
// live.
TEST_F(PartidoLocal, AnnulledGoalWithTheFootballInTheNetPutsItBackOnTheCentreSpot) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    // Player 1's ball close in front of goal 2 with the football between: a soft push rolls the
    // football into the net, where it comes to rest.
    GameObject& b = *Bolas(1)[0];
    // Ball and football share z = 0.4, half a unit apart and in line with the aim point, so a weak
    // push is enough to carry the football in.
    c().BolaFutbol->SetPosition({3.55f, 0.f, 0.4f});
    b.SetPosition({3.05f, 0.f, 0.4f});
    p(1).PrepararTiro();
    w.AdvanceSeconds(0.04);
    Tirar({3.05f, 0.f, 0.4f}, {4.5f, 0.f, 0.4f}, 110);
    w.AdvanceSeconds(3.0);
    ASSERT_EQ(p(1).GolesActuales, 1);
    p(1).GolInvalido = true;  // a foul of the same shot
    // Brings the total to 8 s after the strike.
    w.AdvanceSeconds(5.0);    // the judgement, and 2 s later the goal taken back
    ASSERT_TRUE(w.console().Contains("Gol anulado"));
    ASSERT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_NEAR(glm::length(c().BolaFutbol->position()), 0.f, 0.05f) << "out of the net onto the centre spot";
    // The wide tolerance allows for small nudges, while a ball moved elsewhere would still be
    // noticed.
    EXPECT_NEAR(glm::distance(Bolas(2)[0]->position(), kP2[0]), 0.f, 0.3f) << "the player balls stay";
    // The goals are live again for player 2's shot; changing ball re-prepares it each time.
    for (int i = 0; i < 4; ++i) {
        Ok(host().Click("CambiarBolaBtn"));
        w.AdvanceSeconds(0.05);
    }
    EXPECT_EQ(p(1).GolesActuales, 0);
    EXPECT_EQ(p(2).GolesActuales, 0);
    EXPECT_FALSE(w.console().Contains("Gol en Contra")) << "no phantom own goal";
}

TEST_F(PartidoLocal, FootballOnTheCentreSpotMovesToTheNearestFreeSpotWhenABallCoversIt) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    GameObject& b = *Bolas(2)[1];
    b.SetPosition({0.f, 0.f, 0.f});
    c().BolaFutbol->SetPosition({-4.3f, 0.f, 0.f});
    p(1).GolInvalido = true;
    // Called directly, without a shot or a judgement. No time is advanced afterwards, so the
    // football must already be in place when the call returns.
    p(1).invokeGolInvalido();
    const Vec3 f = c().BolaFutbol->position();
    // Two radii of 0.16 give 0.32 as the least distance between centres; the next check allows at
    // most 0.45, so the football cannot simply be put anywhere free.
    EXPECT_GE(glm::length(Vec2(f.x, f.z)), 2.f * 0.16f) << "clear of the ball on the spot";
    EXPECT_LT(glm::length(Vec2(f.x, f.z)), 0.45f) << "but as near to it as can be";
    EXPECT_EQ(b.position(), Vec3(0.f)) << "the ball is not moved";
}

// The two cases differ only in whether the player interferes during the wait; the outcome must be
// the same.
struct Reanudar {
    const char* name;
    bool pulsarColocar;  // the player tries the place-ball button during the wait
};

class ResumeWait : public PartidoLocal, public ::testing::WithParamInterface<Reanudar> {};

// While a saved match waits its 5 s to start, nothing can be put down and the saved player to move
// starts, once.
TEST_P(ResumeWait, StartsOnceWithTheSavedPlayer) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    // Leaves player 2 to move, so that a resume which wrongly fell back to player 1 would be
    // caught.
    FallarYPasar(kP1[1]);
    Guardar();
    juego->CargarModoLocal();
    w.AdvanceSeconds(4.5);  // the blocker has gone; the start is half a second away
    EXPECT_FALSE(Visible("ButtonColocarBola")) << "no place-ball button while waiting";
    if (GetParam().pulsarColocar) {
        EXPECT_FALSE(host().Click("ButtonColocarBola").ok);
        c().SoltarBola();  // even a call that gets through changes nothing
        EXPECT_FALSE(c().BolasPosicionadas);
    }
    // Takes the total to 5.1 s, just past the 5 s start.
    w.AdvanceSeconds(0.6);
    EXPECT_TRUE(c().BolasPosicionadas);
    EXPECT_EQ(c().playerActivo.get(), &p(2));
    // The console still holds the first match's lines. Resetting the count at
    // "playerActivoCargado" leaves only the "Preparar Tiro" lines written after the saved match
    // was loaded.
    size_t preparados = 0;
    for (size_t i = 0; i < lineas().size(); ++i)
        if (lineas()[i] == "playerActivoCargado")
            preparados = 0;
        else if (lineas()[i] == "Preparar Tiro")
            ++preparados;
    EXPECT_EQ(preparados, 1u) << "play starts once";
}

INSTANTIATE_TEST_SUITE_P(LocalMatch, ResumeWait,
                         ::testing::Values(Reanudar{"untouched", false}, Reanudar{"button_pressed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The record is written by hand and the world set up without Abrir, because CargarPartida has to
// be set before the scene loads. One ball sits 0.05 from the centre and must move; the other is
// clear of the circle and must not.
TEST_F(PartidoLocal, ASavedBallOnTheCentreSpotIsMovedOutOfTheCircleOnResume) {
    prefs.SetInt("PlayerCtrl1ModoLocalBolasList", 1);
    prefs.SetFloat("Player1ModoLocalBola0x", 0.05f);
    prefs.SetFloat("Player1ModoLocalBola0z", 0.f);
    prefs.SetInt("PlayerCtrl2ModoLocalBolasList", 1);
    prefs.SetFloat("Player2ModoLocalBola0x", 2.f);
    prefs.SetFloat("Player2ModoLocalBola0z", 1.f);
    Services::Of(w).SetPrefs(&prefs);
    RegisterGameContent(w);
    juego = &CrearControladorJuego(w);
    juego->CargarPartida = true;
    w.console().SetRecording(true);
    w.LoadSceneNow(3);
    w.AdvanceSeconds(5.2);
    ASSERT_TRUE(c().BolasPosicionadas);
    const Vec3 b = Bolas(1)[0]->position();
    // Circle radius plus ball radius is 1.06; less the 0.05 of slack, the ball must be at least
    // 1.01 from the centre.
    EXPECT_GE(glm::length(Vec2(b.x, b.z)), 0.9f + 0.16f - 0.05f) << "outside the centre circle";
    EXPECT_LT(glm::length(Vec2(b.x, b.z)), 1.2f) << "the nearest such spot";
    EXPECT_LT(glm::distance(Bolas(1)[0]->GetComponent<BolaEntrenamiento>()->PosInicial, b), 0.01f)
        << "and it kicks off from there";
    EXPECT_LT(glm::distance(Bolas(2)[0]->position(), Vec3(2.f, 0.f, 1.f)), 0.01f)
        << "a ball clear of it stays";
}

TEST_F(PartidoLocal, TurnChangeReturnsToTheMainCameraAndAKeptTurnStaysInThe3DView) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    // Set by hand, so that the first clean shot keeps the turn and the second, with the flag used
    // up, passes it. One match thus covers both camera outcomes.
    p(1).DobleTurno = true;
    Ok(host().Click("Vista3DBttn"));
    ASSERT_FALSE(c().Cam1->activeSelf());
    Tirar(kP1[0], {0, 0, 0}, 120);
    w.AdvanceSeconds(6.1);
    EXPECT_EQ(c().playerActivo.get(), &p(1)) << "the double turn keeps the turn";
    EXPECT_FALSE(c().Cam1->activeSelf()) << "a kept turn stays in the 3D view";
    // Tirar looks for a ball within 0.2 of the given start, so the ball's present position has to
    // be passed, not where it was first placed.
    Tirar(p(1).BolaSeleccionada->position(), {0, 0, 0}, 300.f);  // from wherever it stopped
    w.AdvanceSeconds(6.1);
    EXPECT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_TRUE(c().Cam1->activeSelf()) << "a new turn begins in the main camera";
}

TEST_F(PartidoLocal, WinningGoalEndsTheMatchAtOnce) {
    // A single goal wins, so the first one ends the match.
    Abrir(3, /*goles=*/1);
    ColocarTodas(kP1, kP2);
    Tirar(kP1[0], {0, 0, 0}, 420);
    w.AdvanceSeconds(3.0);
    EXPECT_TRUE(c().partidoTerminado());
    EXPECT_TRUE(Visible("FinalPartidoCartel"));
    EXPECT_TRUE(Visible("CalificanosCartel"));
    EXPECT_FALSE(Visible("SliderPotencia"));
    EXPECT_EQ(w.Find("Player1Nombre")->GetComponent<Text>()->text(), "Ana");
    // The winner's name is shown in Verde and the loser's in Rojo.
    EXPECT_EQ(w.Find("Player1Nombre")->GetComponent<Text>()->color(), c().Verde);
    EXPECT_EQ(w.Find("Player2Nombre")->GetComponent<Text>()->color(), c().Rojo);
    EXPECT_EQ(w.Find("Player1Goles")->GetComponent<Text>()->text(), "1");
    // Long enough for the 6 s judgement and the 2 s that follow a goal, so a pending turn change
    // would have shown itself. The one "Preparar Tiro" is the kick-off's.
    w.AdvanceSeconds(10.0);
    EXPECT_EQ(Cuenta(lineas(), "Preparar Tiro"), 1u) << "the judgement was cancelled: no further turns";
}

TEST_F(PartidoLocal, SignsShowOneAtATimeAndKickOffGoesWhenThePlayerAims) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    EXPECT_TRUE(Visible("PartidoComenzadoCartel"));
    // Aims without striking, which shows that the drag alone removes the sign.
    Ok(host().Aim({0.f, 0.f, 0.f}));
    EXPECT_FALSE(Visible("PartidoComenzadoCartel")) << "the kick-off sign goes with the first aim";
    Tirar(kP1[0], {0, 0, 0}, 420);
    w.AdvanceSeconds(3.0);
    ASSERT_TRUE(Visible("GolCartel"));
    // Raised directly while the goal sign is still up, which a real shot would make hard to time.
    c().MostrarFalta("Ana does not touch the ball");  // a foul in the same shot
    EXPECT_TRUE(Visible("SilbatoCartel"));
    EXPECT_FALSE(Visible("GolCartel")) << "the newer sign replaces the goal sign";
}

// At full time the final board stands over everything: no sign shows through it, the pause menu is
// closed and cannot be opened, and of the controls only the board's own buttons remain.
TEST_F(PartidoLocal, FullTimeLeavesOnlyTheBoardAndItsButtons) {
    Abrir(3, /*goles=*/1);
    ColocarTodas(kP1, kP2);
    // Opening and closing the menu first proves that the button works, so its absence at the end
    // is due to full time.
    Ok(host().Click("PausaBtn"));
    ASSERT_TRUE(Visible("MenuPausa"));
    Ok(host().Click("ContinuarBtn"));
    // Pressed and not released, so the turn input is still held when the match ends and must be
    // cleared by it.
    Ok(host().Press("GirarDrchBtn"));  // a turn held when the goal goes in
    Tirar(kP1[0], {0, 0, 0}, 420);
    w.AdvanceSeconds(3.0);
    ASSERT_TRUE(c().partidoTerminado());
    EXPECT_FALSE(c().InputGirarPaloDrch);
    for (const char* sign : {"GolCartel", "SilbatoCartel", "PartidoComenzadoCartel", "MenuPausa"})
        EXPECT_FALSE(Visible(sign)) << sign;
    // Calls the method itself, since the pause button is gone by now and a click could not reach
    // it.
    c().Pausa();
    EXPECT_FALSE(Visible("MenuPausa")) << "no pause menu under the final board";
    std::vector<std::string> botones;
    for (GameObject* o : w.objects())
        if (o->alive() && o->activeInHierarchy() && o->GetComponent<Button>()) botones.push_back(o->name());
    // Objects come in the order of the world's list, so the names are sorted to compare with a
    // fixed, alphabetical list.
    std::sort(botones.begin(), botones.end());
    EXPECT_EQ(botones, (std::vector<std::string>{"CalificanosBtn", "SalirFinalBtn"}));
    EXPECT_FALSE(Visible("LineaDePuntos"));
    EXPECT_FALSE(Visible("EfectoBola"));
}

TEST_F(PartidoLocal, SavedWithPlayerTwoToMoveResumesWithPlayerTwo) {
    Abrir(3);
    ColocarTodas(kP1, kP2);
    FallarYPasar(kP1[1]);
    // Given directly instead of by scoring; 2 is still below the 3 goals that end the match.
    p(1).GolesActuales = 2;
    std::vector<Vec3> antes;
    // Side 1 first, then side 2, in the same order as after the resume, so the two lists can be
    // compared index by index.
    for (int owner : {1, 2})
        for (GameObject* b : Bolas(owner)) antes.push_back(b->localPosition());
    Guardar();
    EXPECT_EQ(Cuenta(lineas(), "Datos Guardados"), 1u);
    // The saved side counts from zero: 1 means player 2.
    EXPECT_EQ(prefs.GetInt("PlayerActivoModoLocal", -1), 1);
    EXPECT_EQ(prefs.GetInt("PlayerCtrl1ModoLocalBolasList", -1), 3);
    EXPECT_EQ(prefs.GetInt("PlayerCtrl1ModoLocalGolesActuales", -1), 2);

    // Back to the menu and resume: the game controller reads the record and reloads scene 3.
    juego->CargarModoLocal();
    w.AdvanceSeconds(0.1);
    ASSERT_EQ(w.sceneIndex(), 3);
    EXPECT_TRUE(w.console().Contains("playerActivoCargado"));
    EXPECT_FALSE(c().BolasPosicionadas);
    // With the 0.1 s above this is 5.1 s, past the wait before a saved match starts.
    w.AdvanceSeconds(5.0);
    EXPECT_TRUE(c().BolasPosicionadas);
    EXPECT_EQ(c().playerActivo.get(), &p(2));
    EXPECT_EQ(p(1).GolesActuales, 2);
    std::vector<Vec3> despues;
    for (int owner : {1, 2})
        for (GameObject* b : Bolas(owner)) despues.push_back(b->localPosition());
    ASSERT_EQ(despues.size(), antes.size());
    // Only x and z are compared, the two coordinates the record has keys for.
    for (size_t i = 0; i < antes.size(); ++i) {
        EXPECT_NEAR(despues[i].x, antes[i].x, 1e-3);
        EXPECT_NEAR(despues[i].z, antes[i].z, 1e-3);
    }
}

}  // namespace
}  // namespace tg::test

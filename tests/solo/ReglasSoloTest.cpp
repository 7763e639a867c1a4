// The single-player rules that differ from the local mode, played on the real scene 2.
#include <glm/geometric.hpp>

#include "PartidoSolo.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "solo/GuardarModoUnJugador.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

// Compares whole lines for equality, so a line that merely contains the text is not counted.
size_t Cuenta(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

class ReglasSolo : public PartidoSolo {
  protected:
    // Three balls a side placed, play started with the human to shoot.
    void EnJuego(int goles = 3) {
        Abrir(3, goles);
        ReglaFija();
        ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}});
        ASSERT_TRUE(c().BolasPosicionadas);
        ASSERT_TRUE(TiroListo());
    }
    GameObject* Primera(const LadoUnJugador& lado) {
        for (GameObject* b : w.Find("BolasEnMesa")->children())
            if (b->GetComponent<BolaUnJugador>()->playerCtrl.get() == &lado.gameObject()) return b;
        return nullptr;
    }
    // Puts a ball inside goal 1's net (-x), where its trigger volume is.
    void AlArco1(GameObject& b) {
        b.SetPosition({-4.3f, 0.f, 0.f});
        b.GetComponent<Body>()->Halt();
        w.AdvanceSeconds(0.1);
    }
    std::string Silbato() { return c().SilbatoText->text(); }
    // Waits at most `segundos` for a ball of the computer's to be struck; that ball, or null.
    GameObject* GolpeDelBot(double segundos) {
        for (double t = 0.0; t < segundos; t += 0.02) {
            w.AdvanceSeconds(0.02);
            for (GameObject* b : Bolas(bot()))
                if (glm::length(b->GetComponent<Body>()->velocity()) > 0.5f) return b;
        }
        return nullptr;
    }
};

TEST_F(ReglasSolo, OwnBallInAGoalIsRemovedAndTheGoalStaysLive) {
    EnJuego();
    GameObject* propia = Primera(humano());
    ASSERT_TRUE(Tirar({-3.f, 0, 2.f}, 4.f));  // a feeble shot: nothing else moves much
    AlArco1(*propia);
    // One of the three placed balls is gone for good, unlike a rival ball, which is only hidden.
    EXPECT_EQ(Bolas(humano()).size(), 2u);
    EXPECT_EQ(Cuenta(lineas(), "Falta Propia"), 1u);
    EXPECT_TRUE(humano().GolInvalido);
    EXPECT_TRUE(c().Arco1->activeSelf());
    EXPECT_FALSE(Visible("SilbatoCartel")) << "no sign for a ball in a goal";
}

TEST_F(ReglasSolo, RivalBallInAGoalIsHiddenUntilTheComputerPlacesItAgain) {
    EnJuego();
    GameObject* rival = Primera(bot());
    ASSERT_TRUE(Tirar({-3.f, 0, 2.f}, 4.f));
    AlArco1(*rival);
    EXPECT_FALSE(rival->activeSelf());
    EXPECT_FALSE(c().Arco1->activeSelf()) << "that goal switches off";
    EXPECT_FALSE(c().BolasPosicionadas);
    EXPECT_TRUE(bot().FaltaAFavor);
    EXPECT_EQ(bot().BolasList.size(), 1u);
    EXPECT_EQ(Cuenta(lineas(), "Falta A Bot"), 1u);
    // Read before the computer places the ball, so that the spot it lands on can be checked
    // against the index held at the time of the goal.
    const int indice = bot().bolaIndice;
    // The human's shot is a foul: 6 s to the judgement, 2 s to the computer's turn, 1 s to its placement.
    w.AdvanceSeconds(6.0 + 2.0 + 0.2);
    ASSERT_TRUE(BotActivo());
    EXPECT_TRUE(bot().DobleTurno);
    // About 8.3 s have passed since the shot; this second takes the clock to 9.3, just past the
    // placement due at 9.
    w.AdvanceSeconds(1.0);
    EXPECT_TRUE(rival->activeSelf());
    EXPECT_TRUE(c().BolasPosicionadas) << "play restarts with the computer";
    EXPECT_TRUE(BotActivo());
    EXPECT_LT(
        glm::distance(rival->GetComponent<BolaUnJugador>()->PosInicial, bot().BolasPosList[size_t(indice)]),
        0.01f)
        << "the re-placed ball goes to the layout point of the kept index";
    EXPECT_LT(glm::length(c().BolaFutbol->position()), 0.01f) << "the football back on the centre spot";
}

// The human's shot sends two of the computer's balls into the two goals: both go back to the computer,
// which puts them down one after the other, each after its pause, before play restarts.
TEST_F(ReglasSolo, TwoComputerBallsInTheTwoGoalsOfOneShotAreBothPlacedAgain) {
    EnJuego();
    ASSERT_TRUE(Tirar({-3.f, 0, 2.f}, 4.f));
    GameObject* una = Bolas(bot())[0];
    GameObject* otra = Bolas(bot())[1];
    AlArco1(*una);
    otra->SetPosition({4.3f, 0.f, 0.f});
    otra->GetComponent<Body>()->Halt();
    w.AdvanceSeconds(0.1);
    ASSERT_EQ(Cuenta(lineas(), "Falta A Bot"), 2u);
    EXPECT_EQ(bot().BolasList.size(), 2u) << "both wait to be put down";
    w.AdvanceSeconds(6.0 + 2.0 + 0.2);
    ASSERT_TRUE(BotActivo());
    w.AdvanceSeconds(1.0);
    EXPECT_FALSE(c().BolasPosicionadas) << "one put down, the other still waits";
    w.AdvanceSeconds(1.0);
    ASSERT_TRUE(c().BolasPosicionadas) << "play restarts with the computer";
    EXPECT_TRUE(BotActivo());
    for (GameObject* b : {una, otra}) {
        EXPECT_TRUE(b->activeSelf());
        EXPECT_TRUE(b->GetComponent<BolaUnJugador>()->Posicionada);
        EXPECT_FALSE(b->GetComponent<SphereCollider>()->isTrigger());
    }
    EXPECT_GT(glm::distance(una->position(), otra->position()), 0.2f) << "two spots";
}

// The computer's shot strikes the human's ball first (its foul) and the football goes in; the computer's
// own ball follows it into the same goal, which switched off with the goal, and rests there. That ball is
// the computer's shot's: judged with it (its own ball, removed, as the foul is carried out), never
// charged to the human when the goals come back on for the human's turn. The goal is taken back and the
// human plays on, twice.
TEST_F(ReglasSolo, ABallRestingInAGoalThatWentOffIsJudgedWithTheShotThatSentItThere) {
    EnJuego();
    ASSERT_TRUE(Tirar({0.f, 0, 0.f}, 300.f));
    w.AdvanceSeconds(6.1);
    ASSERT_TRUE(BotActivo());
    GameObject* suya = nullptr;
    Vec3 rumbo{0.f};
    for (int i = 0; i < 200 && glm::length(rumbo) < 0.5f; ++i) {  // the computer strikes 2 s into its turn
        w.AdvanceSeconds(0.02);
        suya = bot().BolaSeleccionada.get();
        rumbo = suya ? suya->GetComponent<Body>()->velocity() : Vec3(0.f);
    }
    ASSERT_GE(glm::length(rumbo), 0.5f) << "the computer struck";
    const size_t desde = lineas().size();
    // The human's ball in the way of the computer's, the football in the human's goal.
    GameObject* delHumano = Primera(humano());
    delHumano->SetPosition(suya->position() + glm::normalize(Vec3(rumbo.x, 0.f, rumbo.z)) * 0.4f);
    delHumano->GetComponent<Body>()->Halt();
    AlArco1(*c().BolaFutbol);
    w.AdvanceSeconds(0.3);
    ASSERT_EQ(Cuenta(lineas(), "Toca bola contraria primero FOUL"), 1u);
    ASSERT_EQ(bot().GolesActuales, 1) << "Gol A FAVOR";
    ASSERT_FALSE(c().Arco1->activeSelf()) << "the goal switched off after scoring";
    delHumano->GetComponent<Body>()->Halt();  // the ball struck stays on the pitch
    suya->SetPosition({-4.3f, 0.f, -0.4f});   // the computer's ball follows the football in
    suya->GetComponent<Body>()->Halt();
    w.AdvanceSeconds(1.0);
    ASSERT_TRUE(suya->activeSelf()) << "a goal switched off sees nothing";
    w.AdvanceSeconds(4.75);  // the computer's shot is judged 6 s after its strike: a foul
    EXPECT_TRUE(BotActivo());
    w.AdvanceSeconds(2.1);
    EXPECT_EQ(Cuenta(lineas(), "Falta Propia"), 1u) << "its own ball, judged with its shot";
    ASSERT_TRUE(HumanoActivo());
    EXPECT_EQ(bot().GolesActuales, 0) << "the goal of a foul is taken back";
    EXPECT_EQ(Bolas(bot()).size(), 2u);
    EXPECT_EQ(Cuenta(std::vector<std::string>(lineas().begin() + std::ptrdiff_t(desde), lineas().end()),
                     "Falta A Bot"),
              0u)
        << "nothing is charged to the human before it strikes";
    EXPECT_FALSE(humano().GolInvalido);
    EXPECT_TRUE(humano().DobleTurno);
    EXPECT_FALSE(bot().FaltaAFavor);
    ASSERT_TRUE(TiroListo()) << "the human aims and strikes: the match goes on";
    ASSERT_TRUE(Tirar(c().BolaFutbol->position(), 300.f));
    w.AdvanceSeconds(6.1);
    EXPECT_TRUE(TiroListo()) << "a clean shot of a double turn keeps the turn";
}

// What a goal finds while no shot is under way (the table at rest, the side to move still aiming) lay
// there before the goal came on: no shot of this turn sent it, so it is nobody's foul and no placement is
// owed. It goes back to its kick-off spot and the turn goes on; the computer's turn too.
TEST_F(ReglasSolo, ABallAGoalFindsWhileNoShotIsUnderWayGoesBackToItsSpot) {
    EnJuego();
    GameObject* rival = Primera(bot());
    const Vec3 sitio = rival->GetComponent<BolaUnJugador>()->PosInicial;
    AlArco1(*rival);
    EXPECT_EQ(Cuenta(lineas(), "Bola sacada del arco"), 1u);
    EXPECT_EQ(Cuenta(lineas(), "Falta A Bot"), 0u);
    EXPECT_LT(glm::distance(rival->position(), sitio), 0.01f);
    EXPECT_FALSE(humano().GolInvalido);
    EXPECT_FALSE(bot().FaltaAFavor);
    EXPECT_TRUE(c().Arco1->activeSelf());
    ASSERT_TRUE(TiroListo()) << "the human's turn goes on";
    ASSERT_TRUE(Tirar({0.f, 0, 0.f}, 300.f));
    w.AdvanceSeconds(6.1);
    ASSERT_TRUE(BotActivo());
    // The computer's own ball, in the goal it attacks, before it strikes.
    GameObject* propia = bot().BolaSeleccionada.get();
    AlArco1(*propia);
    EXPECT_EQ(Cuenta(lineas(), "Falta Propia"), 0u);
    EXPECT_TRUE(propia->activeSelf());
    EXPECT_NE(GolpeDelBot(3.0), nullptr) << "the computer strikes";
}

// The computer strikes in every turn in play: when the ball it aimed with is gone by the strike, it
// prepares its shot again with the balls it has.
TEST_F(ReglasSolo, TheComputerStrikesWhenTheBallItAimedWithHasGone) {
    EnJuego();
    ASSERT_TRUE(Tirar({0.f, 0, 0.f}, 300.f));
    w.AdvanceSeconds(6.1);
    ASSERT_TRUE(BotActivo());
    GameObject* elegida = bot().BolaSeleccionada.get();
    ASSERT_NE(elegida, nullptr);
    elegida->SetActive(false);
    w.Destroy(*elegida);
    EXPECT_NE(GolpeDelBot(5.0), nullptr) << "another ball of the computer's is struck";
    EXPECT_EQ(Bolas(bot()).size(), 2u);
}

TEST_F(ReglasSolo, StrikingARivalBallFirstIsAFoulOfTheShooter) {
    EnJuego();
    GameObject* propia = humano().BolaSeleccionada.get();
    GameObject* rival = Primera(bot());
    // Sets the rival ball about 0.85 away on the diagonal, and the shot is aimed straight at it so
    // that it is the first thing touched.
    rival->SetPosition(propia->position() + Vec3(0.6f, 0.f, -0.6f));
    w.AdvanceSeconds(0.1);
    ASSERT_TRUE(Tirar(rival->position(), 250.f));
    w.AdvanceSeconds(1.0);
    EXPECT_TRUE(humano().GolInvalido);
    EXPECT_EQ(Silbato(), "Foul of Ana");
    EXPECT_EQ(Cuenta(lineas(), "Toca bola contraria primero FOUL"), 1u);
    // With the second already spent this makes 6 s to the judgement, then 2 s to the change of
    // turn and a small margin.
    w.AdvanceSeconds(5.0 + 2.1);
    EXPECT_TRUE(BotActivo());
    EXPECT_TRUE(bot().DobleTurno) << "the computer gets two shots after the human's foul";
}

TEST_F(ReglasSolo, MissingTheFootballIsAFoulWithTheSinglePlayerText) {
    EnJuego();
    // Aimed at the corner behind the human's half, away from the football on the centre spot.
    ASSERT_TRUE(Tirar({-3.5f, 0, -2.2f}, 60.f));
    w.AdvanceSeconds(6.1);
    EXPECT_EQ(Silbato(), "Ana does not touch the ball");
    EXPECT_TRUE(Visible("SilbatoCartel"));
    w.AdvanceSeconds(2.0);
    EXPECT_TRUE(BotActivo());
    EXPECT_TRUE(bot().DobleTurno);
}

TEST_F(ReglasSolo, EveryJudgementStartsWithTheWinnerCheck) {
    EnJuego();
    ASSERT_TRUE(Tirar({0.f, 0, 0.f}, 300.f));
    // Set after the strike and before the 6 s judgement; 3 equals the goals to win that EnJuego
    // passes by default.
    humano().GolesActuales = 3;  // reached without a goal trigger: only the judgement can see it
    w.AdvanceSeconds(6.1);
    EXPECT_TRUE(c().partidoTerminado());
    EXPECT_TRUE(Visible("FinalPartidoCartel"));
    EXPECT_EQ(w.Find("Player1Nombre")->GetComponent<Text>()->text(), "Ana");
    EXPECT_EQ(w.Find("Player1Nombre")->GetComponent<Text>()->color(), c().Verde);
    EXPECT_EQ(w.Find("Player2Nombre")->GetComponent<Text>()->color(), c().Rojo);
    // Long enough for a judgement and a change of turn to have happened several times over if the
    // match were still running.
    w.AdvanceSeconds(30.0);
    EXPECT_TRUE(HumanoActivo()) << "nothing plays on after the end";
}

TEST_F(ReglasSolo, SpinDoublesTheTurningBeforeAddingTheSpinTerm) {
    EnJuego();
    GameObject* b = humano().BolaSeleccionada.get();
    auto* bola = b->GetComponent<BolaUnJugador>();
    auto* body = b->GetComponent<Body>();
    body->SetAngularVelocity({0.f, 1.f, 0.f});
    humano().efectoBolaY = 0.001f;  // adds 1 rad/s about the ball's up axis
    bola->Efecto = true;
    w.AdvanceSeconds(0.02);
    // Starting from 1 rad/s, doubling gives 2 and the spin term makes 3. Adding first would give
    // 4, and applying the spin twice would give 7, both far outside the tolerance.
    EXPECT_NEAR(body->angularVelocity().y, 3.f, 0.1f);
}

TEST_F(ReglasSolo, SpinControlIsIgnoredWhileTheComputerPlays) {
    EnJuego();
    ASSERT_TRUE(Tirar({0.f, 0, 0.f}, 300.f));
    // A shot that touches the football hands the turn over at the judgement itself, without the
    // further 2 s that follow a foul.
    w.AdvanceSeconds(6.1);
    ASSERT_TRUE(BotActivo());
    c().AsignarEfectoBola(0.f, 0.9f);
    EXPECT_EQ(humano().efectoBolaY, 0.f);
    EXPECT_TRUE(Visible("LineaDePuntos"));
    EXPECT_FALSE(Visible("FlechaEfectoDrch"));
}

TEST_F(ReglasSolo, NothingOfTheHumansTurnsTheComputersCue) {
    EnJuego();
    ASSERT_TRUE(host().Press("GirarIzqBtn").ok);  // held from the human's turn into the computer's
    ASSERT_TRUE(Tirar({0.f, 0, 0.f}, 300.f));
    EXPECT_FALSE(Visible("GirarIzqBtn")) << "no cue to turn until the next shot is prepared";
    w.AdvanceSeconds(6.1);
    ASSERT_TRUE(BotActivo());
    EXPECT_FALSE(Visible("GirarIzqBtn"));
    EXPECT_FALSE(Visible("GirarDrchBtn"));
    const float apuntado = w.Find("Palo")->eulerAngles().y;
    c().InputGirarPaloDrchOn();  // even a press that gets through turns nothing
    w.AdvanceSeconds(1.0);
    EXPECT_NEAR(w.Find("Palo")->eulerAngles().y, apuntado, 0.01f) << "the computer's aim stands";
    EXPECT_FALSE(c().InputGirarPaloIzq);
    EXPECT_FALSE(c().InputGirarPaloDrch);
}

TEST_F(ReglasSolo, TheComputerIsNamedAsInTheMenusToss) {
    EnJuego();
    EXPECT_EQ(bot().NombrePlayer, "Player IA");
    EXPECT_EQ(c().player2Text->text(), "Player IA");
}

// A resumed match with the computer to move: the place-ball button does nothing while the match waits,
// and the computer strikes once, its shot judged once.
TEST_F(ReglasSolo, ResumeWaitIgnoresThePlaceBallButtonAndTheComputerStrikesOnce) {
    EnJuego();
    c().playerActivo = &bot().gameObject();
    w.Find("ControladorPartido")->GetComponent<GuardarModoUnJugador>()->GuardarDatos();
    juego->CargarModoUnjugador();
    w.AdvanceSeconds(4.5);
    ReglaFija();
    EXPECT_FALSE(Visible("ButtonColocarBola"));
    c().SoltarBola();
    EXPECT_FALSE(c().BolasPosicionadas) << "the saved side to move is kept";
    const size_t desde = lineas().size();
    w.AdvanceSeconds(0.6 + 2.1 + 6.0 + 2.5);  // start, the computer's strike, its judgement and after
    size_t golpes = 0, faltas = 0;
    for (size_t i = desde; i < lineas().size(); ++i) {
        if (lineas()[i].starts_with("Distancia de bola a futbol")) ++golpes;
        if (lineas()[i].find("does not touch the ball") != std::string::npos) ++faltas;
    }
    EXPECT_EQ(golpes, 1u) << "one aim, one strike";
    EXPECT_EQ(faltas, 0u) << "no stray foul lands in the human's turn";
}

TEST_F(ReglasSolo, ASideWithNoBallLeftHandsTheTurnOverAndBothOutEndsTheMatch) {
    EnJuego();
    // Bolas returns a list of its own, so destroying balls does not disturb the loop.
    for (GameObject* b : Bolas(humano())) {
        b->SetActive(false);
        w.Destroy(*b);
    }
    // Lets the world advance so the removals are done before the side looks for a ball to strike
    // with.
    w.AdvanceSeconds(0.02);
    // Called by hand because no shot was taken that would lead the match here.
    humano().PrepararTiro();
    EXPECT_EQ(Cuenta(lineas(), "Sin bolas"), 1u);
    w.AdvanceSeconds(2.1);
    EXPECT_TRUE(BotActivo()) << "the computer plays on";
    for (GameObject* b : Bolas(bot())) {
        b->SetActive(false);
        w.Destroy(*b);
    }
    w.AdvanceSeconds(0.02);
    bot().PrepararTiro();
    // Checked with no time advanced: the match ends within the call, as neither side has a ball to
    // pass the turn to.
    EXPECT_TRUE(c().partidoTerminado());
    EXPECT_EQ(c().ganador(), 3) << "nobody can strike: the score stands, 0-0";
}

}  // namespace
}  // namespace tg::test

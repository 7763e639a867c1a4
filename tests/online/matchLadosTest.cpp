// Who plays which side, and that only the client whose side is to move acts.
#include "matchDosMundos.h"
#include "physics/Body.h"
#include "physics/SphereCollider.h"
#include "render/MeshRenderer.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

// The number given to Conectar is the member that won the toss, and side 1 goes to that member
// rather than to the host. With 2 the guest Beto gets side 1 and the host Ana side 2, on both
// clients.
TEST_F(DosMundos, TheGuestWhoWonTheTossPlaysSideOneAndPlacesFirst) {
    Conectar(2);
    Abrir();
    EXPECT_EQ(b->miLado(), 1);
    EXPECT_EQ(a->miLado(), 2);
    EXPECT_TRUE(b->lado(1).gameObject().activeSelf()) << "its side's object stays on";
    EXPECT_FALSE(a->lado(1).gameObject().activeSelf());
    // Ana plays side 2, yet that side's object is off on its own client too while side 1 is to
    // move: owning a side is not enough to switch it on.
    EXPECT_FALSE(a->lado(2).gameObject().activeSelf());
    for (ClienteOnline* k : {a.get(), b.get()}) {
        EXPECT_EQ(k->lado(1).Nombre, "Beto");
        EXPECT_EQ(k->lado(2).Nombre, "Ana");
    }
    EXPECT_EQ(&Activo(), b.get());
    // One ball put down is enough to hand the move over, so placement alternates ball by ball.
    Colocar(-1.5f, 0.f);
    EXPECT_EQ(a->ladoActivo(), 2);
    EXPECT_EQ(&Activo(), a.get());
}

// The fallback name takes its number from the other member, not from the side: member 2 becomes
// Jugador 1 and member 1 becomes Jugador 2. The numbers equal the sides here only because member 2
// won the toss.
TEST_F(DosMundos, UnnamedMembersShowAsTheOtherNumbersPlayer) {
    Conectar(2, {}, "", "");
    Abrir();
    for (ClienteOnline* k : {a.get(), b.get()}) {
        EXPECT_EQ(k->lado(1).Nombre, "Jugador 1") << "member 2 without a name";
        EXPECT_EQ(k->lado(2).Nombre, "Jugador 2") << "member 1 without a name";
        EXPECT_EQ(k->c().player1Text->text(), "Jugador 1");
    }
}

TEST_F(DosMundos, ATossWonByAGuestWhoCameBackAsMemberThreePlaysSideOneInTheGuestsColour) {
    // Nobody is member 3 yet; the toss result becomes valid only once the guest has rejoined
    // below.
    Conectar(3);
    // The guest leaves and comes back: member numbers are never reused, so it is member 3 now.
    b->red().LeaveRoom();
    Pasos(0.5);
    b->red().JoinRoom("Sala");
    Pasos(0.5);
    // Without a member 3 the match would take the path of an unknown toss winner, back to the
    // room, and the checks below would mean nothing.
    ASSERT_TRUE(b->red().room()->FindMember(3));
    // Colours are set on the host alone and must reach the guest. They belong to the member, not
    // the side: ColorP1 is the host's and ColorP2 the guest's, so side 1, played by the guest
    // here, shows material 2 and side 2 shows material 0.
    a->juego->ColorP1 = 0;
    a->juego->ColorP2 = 2;
    Abrir();
    Pasos(1.5);  // SetMaterials
    EXPECT_EQ(b->miLado(), 1);
    EXPECT_EQ(a->miLado(), 2);
    for (ClienteOnline* k : {a.get(), b.get()}) {
        EXPECT_EQ(k->Cuenta("Volver a la sala"), 0u);
        EXPECT_EQ(k->lado(1).Nombre, "Beto");
        EXPECT_EQ(k->lado(2).Nombre, "Ana");
        const Color guest = k->juego->MaterialBola(2).color, host = k->juego->MaterialBola(0).color;
        for (GameObject* o : k->Bolas(1))
            EXPECT_EQ(o->GetComponentInChildren<MeshRenderer>(true)->material().color, guest);
        for (GameObject* o : k->Bolas(2))
            EXPECT_EQ(o->GetComponentInChildren<MeshRenderer>(true)->material().color, host);
    }
    EXPECT_EQ(&Activo(), b.get());
}

TEST_F(DosMundos, ATossWinnerWhoIsNoMemberSendsBothBackToTheRoom) {
    // No member has number 0, so neither client can be given side 1.
    Conectar(0);
    Abrir();
    for (ClienteOnline* k : {a.get(), b.get()}) {
        EXPECT_EQ(k->Cuenta("Volver a la sala"), 1u);
        EXPECT_TRUE(k->w.Find("AvisoEspera")) << "the message shows";
        EXPECT_FALSE(k->w.Find("ButtonColocarBola"));
    }
    EXPECT_EQ(a->w.FindObjectsWithTag("Bola").size(), 0u) << "no match is set up";
    // The message stays up for a while before the menu scene loads, so the scene is checked only
    // after this wait.
    Pasos(4.5);
    EXPECT_EQ(a->w.sceneIndex(), 0);
    EXPECT_EQ(b->w.sceneIndex(), 0);
}

TEST_F(DosMundos, NewBallsWaitUnderTheTableAsTriggersUntilPlayStarts) {
    Conectar();
    Abrir();
    // Side 1's first ball is under its player's finger already, on its client and on the other.
    const uint32_t enMano = a->lado(1).BolaSeleccionada->networkId();
    // The two worlds hold separate objects for the same ball; the network id is what matches them,
    // so the id read on the host also excludes the ball in hand on the guest.
    for (ClienteOnline* k : {a.get(), b.get()})
        for (GameObject* o : k->w.FindObjectsWithTag("Bola")) {
            if (o->networkId() == enMano) continue;
            EXPECT_NEAR(o->position().y, -5.69f, 0.01f);
            EXPECT_TRUE(o->GetComponent<SphereCollider>()->isTrigger());
            // Kinematic keeps a waiting ball from falling further, and being a trigger keeps it
            // from pushing other bodies.
            EXPECT_TRUE(o->GetComponent<Body>()->isKinematic());
        }
}

TEST_F(DosMundos, TheCueControlsLeaveTheScreenOfTheClientWhoseTurnEnded) {
    Conectar();
    Abrir();
    ColocarLasDeSiempre();
    const char* controles[] = {"GirarIzqBtn", "GirarDrchBtn", "LineaDePuntos"};
    for (const char* control : controles) {
        EXPECT_TRUE(a->w.Find(control)) << control;
        EXPECT_FALSE(b->w.Find(control)) << control;
    }
    // Side 1 misses everything: a foul, and side 2 moves.
    Tirar({-2.f, 0, -1.8f}, {-2.f, 0, -3.f}, 150);
    Pasos(9.0);
    // The turn must really have passed, or the swapped expectations below would fail for the wrong
    // reason.
    ASSERT_EQ(&Activo(), b.get());
    for (const char* control : controles) {
        EXPECT_FALSE(a->w.Find(control)) << control << " left on the screen of the client that struck";
        EXPECT_TRUE(b->w.Find(control)) << control;
    }
    // Hiding the buttons is not enough: a turn flag left on would keep asking for cue rotation.
    EXPECT_FALSE(a->c().InputGirarPaloIzq || a->c().InputGirarPaloDrch);
}

TEST_F(DosMundos, OnlyTheClientToMoveTakesInput) {
    Conectar();
    Abrir();
    EsperarBloqueo();
    // Placement: the passive client has no place-ball button, and its drags move no handle.
    EXPECT_TRUE(a->w.Find("ButtonColocarBola"));
    EXPECT_FALSE(b->w.Find("ButtonColocarBola"));
    // Taken by value before the drag, so the exact comparison afterwards catches even a tiny
    // movement.
    const Vec2 antes = b->w.Find("Handler")->GetComponent<RectTransform>()->anchoredPosition();
    Ok(Dedo(*b).Aim({2.f, 0.f, 1.f}));
    Pasos(0.1);
    EXPECT_EQ(b->w.Find("Handler")->GetComponent<RectTransform>()->anchoredPosition(), antes);
    ColocarTodas(kColocacion1, kColocacion2);
    // Play: the shot controls show on the striker only; the passive client's cue does not turn.
    EXPECT_TRUE(a->w.Find("GolpearBolaBtn"));
    EXPECT_FALSE(b->w.Find("GolpearBolaBtn"));
    const Quat cue = b->c().PaloTransform->rotation();
    Ok(Dedo(*b).Aim({0.f, 0.f, 2.f}));
    // Called straight on the controller, since the passive client has no button to press: this
    // tests that the cue itself ignores the input, not just that the button is missing.
    b->c().InputGirarPaloIzqOn();
    Pasos(0.2);
    EXPECT_EQ(b->c().PaloTransform->rotation(), cue);
    // A power of exactly 3 does nothing; 3.9 strikes with 3.
    Ok(Dedo(*a).Slider("SliderPotencia", 3.f));
    Ok(Dedo(*a).Click("GolpearBolaBtn"));
    Paso();
    // A strike schedules ComprobarTurno, so a pending call is the sign that the shot was taken. At
    // 3 none is pending; at 3.9, just above the limit, one is.
    EXPECT_FALSE(a->lado(1).IsInvoking("ComprobarTurno"));
    Ok(Dedo(*a).Slider("SliderPotencia", 3.9f));
    Ok(Dedo(*a).Click("GolpearBolaBtn"));
    Paso();
    EXPECT_TRUE(a->lado(1).IsInvoking("ComprobarTurno"));
    EXPECT_FALSE(a->w.Find("GolpearBolaBtn")) << "the strike button hides itself and the slider";
    EXPECT_FALSE(a->w.Find("SliderPotencia"));
}

}  // namespace
}  // namespace tg::test

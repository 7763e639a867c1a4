// The rematch between two worlds: after the final whistle both players press "Revancha" and the same
// two play again in the same room with the sides swapped (names and colours follow their players), a
// fresh score and no new toss, to a final whistle of its own on which both clients agree; and again.
// A player who presses waits for the rival; a rival who goes back to the menu takes the offer away.
#include "matchDosMundos.h"
#include "online/LlamadasPartido.h"
#include "online/Revancha.h"
#include "render/MeshRenderer.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

class Revancha : public DosMundos {
  protected:
    // The side to move scores twice: the final whistle on both clients.
    void Terminar() {
        EsperarBloqueo();
        for (int gol = 0; gol < 2; ++gol) {
            Activo().c().Enviar(llamadas::kGol);
            Pasos(0.2);
        }
        for (ClienteOnline* k : {a.get(), b.get()}) ASSERT_TRUE(k->c().partidoTerminado());
    }
    static bool Visible(ClienteOnline& k, const char* nombre) {
        const GameObject* o = k.w.Find(nombre);
        return o && o->activeInHierarchy();
    }
    // Both press (a player who pressed already waits); the service loads the match scene again and each
    // builds it.
    void Revanchar() {
        for (ClienteOnline* k : {a.get(), b.get()}) {
            if (!k->c().gameObject().GetComponent<::Revancha>()->pedida()) Ok(Dedo(*k).Click("RevanchaBtn"));
            Pasos(0.2);
        }
        for (int i = 0; i < 100 && !(a->red().sceneLoading() && b->red().sceneLoading()); ++i) Pasos(0.02);
        ASSERT_TRUE(a->red().sceneLoading() && b->red().sceneLoading());
        a->host.reset();
        b->host.reset();
        a->w.LoadSceneNow(1);
        b->w.LoadSceneNow(1);
        Pasos(1.5);  // the host's settings and colours
    }
    static Color ColorDe(GameObject& bola) {
        return bola.GetComponentInChildren<MeshRenderer>(true)->material().color;
    }
};

TEST_F(Revancha, BothPressAndTheSameTwoPlayAgainWithTheSidesSwappedToTheirOwnFinalWhistleTwice) {
    Conectar();
    Abrir();
    Terminar();
    for (ClienteOnline* k : {a.get(), b.get()}) EXPECT_TRUE(Visible(*k, "RevanchaBtn"));

    // The first to press waits for the rival; the rival still has the button.
    Ok(Dedo(*a).Click("RevanchaBtn"));
    Pasos(0.3);
    EXPECT_FALSE(Visible(*a, "RevanchaBtn"));
    EXPECT_TRUE(Visible(*a, "RevanchaEsperaTexto"));
    EXPECT_EQ(a->w.Find("RevanchaEsperaTexto")->GetComponent<Text>()->text(), "Esperando al rival…");
    EXPECT_TRUE(Visible(*b, "RevanchaBtn"));
    // The rival is told that the rematch waits for it; the one who asked is not.
    ASSERT_TRUE(Visible(*b, "RevanchaRivalPideTexto"));
    EXPECT_EQ(b->w.Find("RevanchaRivalPideTexto")->GetComponent<Text>()->text(),
              "Tu rival quiere la revancha");
    EXPECT_FALSE(Visible(*a, "RevanchaRivalPideTexto"));
    EXPECT_EQ(b->Cuenta("Revancha: el rival la pide"), 1u);
    EXPECT_EQ(a->Cuenta("Revancha: el rival la pide"), 0u);
    EXPECT_EQ(a->w.sceneIndex(), 1);
    EXPECT_EQ(a->Cuenta("Revancha: empieza"), 0u);

    Revanchar();
    // Beto (member 2) now plays side 1: he places and strikes first; Ana side 2. Her colour, the host's
    // first, goes with her; the score starts again.
    for (ClienteOnline* k : {a.get(), b.get()}) {
        SCOPED_TRACE(k == a.get() ? "host" : "guest");
        EXPECT_EQ(k->Cuenta("Revancha: empieza"), 1u);
        EXPECT_FALSE(k->c().partidoTerminado());
        EXPECT_EQ(k->lado(1).Nombre, "Beto");
        EXPECT_EQ(k->lado(2).Nombre, "Ana");
        for (int i : {1, 2}) EXPECT_EQ(k->lado(i).GolesActuales, 0);
        EXPECT_EQ(k->Bolas(1).size(), 3u);
        EXPECT_EQ(k->Bolas(2).size(), 3u);
        for (GameObject* o : k->Bolas(2)) EXPECT_EQ(ColorDe(*o), Color(1, 0, 0, 1)) << "Ana's red";
        for (GameObject* o : k->Bolas(1)) EXPECT_EQ(ColorDe(*o), Color(0, 0, 1, 1)) << "Beto's blue";
        EXPECT_FALSE(Visible(*k, "RevanchaBtn")) << "no final board yet";
        EXPECT_FALSE(Visible(*k, "RevanchaRivalPideTexto"));
    }
    EXPECT_EQ(a->miLado(), 2);
    EXPECT_EQ(b->miLado(), 1);
    EXPECT_TRUE(b->c().Activo()) << "side 1 places first";
    EXPECT_EQ(b->Cuenta("Ganador del sorteo"), a->Cuenta("Ganador del sorteo")) << "no new toss";

    // The rematch is played: the placement in turns from Beto's side, then his two goals.
    ColocarLasDeSiempre();
    ExpectAcuerdo("after the rematch's placement");
    ExpectMismasPosiciones("after the rematch's placement");
    ASSERT_TRUE(b->c().Activo());
    Terminar();
    ExpectAcuerdo("at the rematch's final whistle");
    for (ClienteOnline* k : {a.get(), b.get()}) {
        EXPECT_EQ(k->lado(1).GolesActuales, 2);
        EXPECT_EQ(k->w.Find("Player1Nombre")->GetComponent<Text>()->text(), "Beto");
        EXPECT_TRUE(Visible(*k, "RevanchaBtn")) << "another rematch is offered";
    }

    // And again: the sides swap back.
    Revanchar();
    EXPECT_EQ(a->miLado(), 1);
    EXPECT_EQ(b->miLado(), 2);
    for (ClienteOnline* k : {a.get(), b.get()}) {
        EXPECT_EQ(k->lado(1).Nombre, "Ana");
        EXPECT_EQ(k->Bolas(1).size(), 3u) << "a fresh set of balls, with identities of the members' blocks";
        EXPECT_EQ(k->Cuenta("Revancha: empieza"), 2u);
    }
    ColocarLasDeSiempre();
    ExpectAcuerdo("after the second rematch's placement");
    ExpectMismasPosiciones("after the second rematch's placement");
}

TEST_F(Revancha, ARivalWhoGoesBackToTheMenuTakesTheOfferAwayAndTheOtherIsTold) {
    Conectar();
    a->prefs->SetString("Idioma", "Ingles");
    Abrir();
    Terminar();
    Ok(Dedo(*a).Click("RevanchaBtn"));
    Pasos(0.3);
    ASSERT_TRUE(Visible(*a, "RevanchaEsperaTexto"));
    Ok(Dedo(*b).Click("SalirFinalBtn"));
    Pasos(1.0);
    EXPECT_FALSE(Visible(*a, "RevanchaBtn"));
    EXPECT_FALSE(Visible(*a, "RevanchaEsperaTexto"));
    ASSERT_TRUE(Visible(*a, "RevanchaRivalSeFueTexto"));
    EXPECT_FALSE(Visible(*a, "RevanchaRivalPideTexto"));
    EXPECT_EQ(a->w.Find("RevanchaRivalSeFueTexto")->GetComponent<Text>()->text(),
              "Your rival left: no rematch");
    EXPECT_EQ(a->Cuenta("Revancha: el rival se fue"), 1u);
    // Nothing starts, however long the one left waits.
    Pasos(10.0);
    EXPECT_EQ(a->w.sceneIndex(), 1);
    EXPECT_EQ(a->Cuenta("Revancha: empieza"), 0u);
    EXPECT_TRUE(a->c().partidoTerminado());
    EXPECT_EQ(b->w.sceneIndex(), 0) << "the one who left is on the menu";
}

TEST_F(Revancha, TheRivalWhoAskedFirstIsShownInThePlayersLanguageUntilItLeaves) {
    Conectar();
    a->prefs->SetString("Idioma", "Ingles");
    Abrir();
    Terminar();
    Ok(Dedo(*b).Click("RevanchaBtn"));
    Pasos(0.3);
    ASSERT_TRUE(Visible(*a, "RevanchaRivalPideTexto"));
    EXPECT_EQ(a->w.Find("RevanchaRivalPideTexto")->GetComponent<Text>()->text(),
              "Your rival wants a rematch");
    EXPECT_TRUE(Visible(*a, "RevanchaBtn")) << "one press starts it";
    Ok(Dedo(*b).Click("SalirFinalBtn"));
    Pasos(1.0);
    EXPECT_FALSE(Visible(*a, "RevanchaRivalPideTexto"));
    EXPECT_FALSE(Visible(*a, "RevanchaBtn"));
    EXPECT_TRUE(Visible(*a, "RevanchaRivalSeFueTexto"));
}

// While the rival's line is down the service would refuse the ask, so the offer waits for the rival's
// seat to be taken again, and comes back with it.
TEST_F(Revancha, TheOfferWaitsWhileTheRivalsLineIsDownAndComesBackWithIt) {
    Conectar();
    Abrir();
    Terminar();
    ASSERT_TRUE(Visible(*a, "RevanchaBtn"));
    b->transporte->inner().SetCut(true);
    Pasos(1.0);
    EXPECT_FALSE(Visible(*a, "RevanchaBtn"));
    b->transporte->inner().SetCut(false);
    Pasos(net::NetClient::kRetrySeconds + 1.5);
    EXPECT_TRUE(Visible(*a, "RevanchaBtn"));
}

}  // namespace
}  // namespace tg::test

// The other member leaving or its line dropping: the remaining player is told whom it waits for and
// nothing hangs; after the grace period it may take the win or go back to the menu. The one whose line
// dropped says it is coming back, and may go back to the menu at once.
#include "matchDosMundos.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

TEST_F(DosMundos, ADroppedMemberIsWaitedForThenTheWinCanBeTaken) {
    Conectar();
    Abrir();
    ColocarTodas(kColocacion1, kColocacion2);
    b->transporte->inner().SetCut(true);  // and its line stays down: it cannot come back
    Pasos(0.5);
    ASSERT_TRUE(a->w.Find("AvisoEspera"));
    EXPECT_EQ(a->w.Find("AvisoEsperaTexto")->GetComponent<Text>()->text(), "waiting for Beto…");
    EXPECT_FALSE(a->w.Find("TomarVictoriaBtn")) << "not before the grace period";
    auto cuenta = [&]() -> std::string {
        const GameObject* o = a->w.Find("AvisoEsperaCuenta");
        return o ? o->GetComponent<Text>()->text() : "(none)";
    };
    EXPECT_EQ(cuenta(), "60 s") << "the wait counts down its seconds";
    ASSERT_TRUE(b->w.Find("AvisoEspera")) << "the dropped client says so too";
    EXPECT_FALSE(b->w.Find("AvisoEsperaCuenta")) << "the one away has no count: it is coming back";
    ASSERT_TRUE(b->w.Find("AvisoReconexionTexto")) << "while it tries to come back";
    EXPECT_EQ(b->w.Find("AvisoReconexionTexto")->GetComponent<Text>()->text(),
              "Conexión perdida, reconectando…")
        << "a panel's text, in Spanish when no language is stored";
    EXPECT_TRUE(b->w.Find("VolverMenuBtn")) << "and can go back to the menu at once";
    EXPECT_FALSE(b->w.Find("TomarVictoriaBtn")) << "the win is for the one who stayed";
    Pasos(30.0);
    EXPECT_EQ(cuenta(), "30 s");
    Pasos(30.5);
    ASSERT_TRUE(a->w.Find("TomarVictoriaBtn"));
    EXPECT_EQ(cuenta(), "(none)") << "the count goes when the choice comes";
    Ok(Dedo(*a).Click("TomarVictoriaBtn"));
    Paso();
    EXPECT_TRUE(a->c().partidoTerminado());
    EXPECT_TRUE(a->w.Find("FinalPartidoCartel"));
    EXPECT_EQ(a->w.Find("Player1Nombre")->GetComponent<Text>()->text(), "Ana");
    EXPECT_EQ(a->w.Find("FinalTitulo")->GetComponent<Text>()->text(), "Beto left: you win by walkover")
        << "the final board says the rival left";
    EXPECT_FALSE(b->red().reconnecting()) << "the dropped client gave up when the seat's time was up";
    EXPECT_FALSE(b->w.Find("AvisoReconexionTexto"));
    Ok(Dedo(*b).Click("VolverMenuBtn"));
    Pasos(0.1);
    EXPECT_EQ(b->w.sceneIndex(), 0);
}

TEST_F(DosMundos, AWinTakenDuringThePlacementLeavesNoPlacementControlOnTheFinalBoard) {
    Conectar();
    Abrir();
    b->transporte->inner().SetCut(true);  // before any ball is down
    Pasos(61.0);
    Ok(Dedo(*a).Click("TomarVictoriaBtn"));
    Pasos(0.5);
    EXPECT_TRUE(a->c().partidoTerminado());
    EXPECT_TRUE(a->w.Find("FinalPartidoCartel"));
    EXPECT_FALSE(a->w.Find("ButtonColocarBola")) << "no ball is put down after the final whistle";
    EXPECT_FALSE(a->w.Find("ColocaJugadorText"));
}

TEST_F(DosMundos, TheWaitingNoticesFollowTheInterfaceLanguage) {
    Conectar();
    a->prefs->SetString("Idioma", "Español");
    b->prefs->SetString("Idioma", "Frances");
    Abrir();
    b->transporte->inner().SetCut(true);
    Pasos(0.5);
    EXPECT_EQ(a->w.Find("AvisoEsperaTexto")->GetComponent<Text>()->text(), "Esperando a Beto…");
    EXPECT_EQ(b->w.Find("AvisoReconexionTexto")->GetComponent<Text>()->text(),
              "Connexion perdue, reconnexion…");
}

}  // namespace
}  // namespace tg::test

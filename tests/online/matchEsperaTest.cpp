// The other member leaving or its line dropping: the remaining player is told whom it waits for and
// nothing hangs; after the grace period it may take the win or go back to the menu.
#include "matchDosMundos.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

TEST_F(DosMundos, ADroppedMemberIsWaitedForThenTheWinCanBeTaken) {
    Conectar();
    Abrir();
    ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}},
                 {{1.5f, 0, 0.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}});
    net->Sever(b->transporte->inner().peer());
    Pasos(0.5);
    ASSERT_TRUE(a->w.Find("AvisoEspera"));
    EXPECT_EQ(a->w.Find("AvisoEsperaTexto")->GetComponent<Text>()->text(), "waiting for Beto…");
    EXPECT_FALSE(a->w.Find("TomarVictoriaBtn")) << "not before the grace period";
    ASSERT_TRUE(b->w.Find("AvisoEspera")) << "the dropped client says so too";
    EXPECT_TRUE(b->w.Find("VolverMenuBtn")) << "and can go back to the menu at once";
    Pasos(60.5);
    ASSERT_TRUE(a->w.Find("TomarVictoriaBtn"));
    Ok(Dedo(*a).Click("TomarVictoriaBtn"));
    Paso();
    EXPECT_TRUE(a->c().partidoTerminado());
    EXPECT_TRUE(a->w.Find("FinalPartidoCartel"));
    EXPECT_EQ(a->w.Find("Player1Nombre")->GetComponent<Text>()->text(), "Ana");
    Ok(Dedo(*b).Click("VolverMenuBtn"));
    Pasos(0.1);
    EXPECT_EQ(b->w.sceneIndex(), 0);
}

TEST_F(DosMundos, TheWaitingNoticeFollowsTheInterfaceLanguage) {
    Conectar();
    a->prefs->SetString("Idioma", "Español");
    Abrir();
    b->red().LeaveRoom();
    Pasos(0.5);
    EXPECT_EQ(a->w.Find("AvisoEsperaTexto")->GetComponent<Text>()->text(), "Esperando a Beto…");
}

}  // namespace
}  // namespace tg::test

// Smaller rules of the online match: colours from the host, the goal markers, the winner check that
// every client answers, leaving on the guest, and the match in the automation dump.
#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "matchDosMundos.h"
#include "online/EnlaceRed.h"
#include "online/LlamadasPartido.h"
#include "render/MeshRenderer.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace tg::test {
namespace {

TEST_F(DosMundos, EqualColoursStripeSideTwoOnBothClientsAndMarkersFollowTheTarget) {
    Conectar();
    a->juego->ColorP1 = a->juego->ColorP2 = 1;
    Abrir();
    Pasos(1.5);  // SetMaterials, a second after the host's controller was made
    for (ClienteOnline* k : {a.get(), b.get()}) {
        for (GameObject* o : k->Bolas(2))
            EXPECT_EQ(o->GetComponentInChildren<MeshRenderer>(true)->material().mainTexture, "striped");
        for (GameObject* o : k->Bolas(1))
            EXPECT_NE(o->GetComponentInChildren<MeshRenderer>(true)->material().mainTexture, "striped");
        EXPECT_EQ(k->c().MaterialPl1, 1);
        EXPECT_EQ(k->c().GolesParaGanar, 2);
        EXPECT_TRUE(k->c().player1Text->gameObject().child(1)->activeSelf());
        EXPECT_FALSE(k->c().player1Text->gameObject().child(2)->activeSelf()) << "two goals, two markers";
    }
}

TEST_F(DosMundos, EachGoalIsCheckedForAWinnerByBothClients) {
    Conectar();
    Abrir();
    EsperarBloqueo();
    // Scores as if a goal had gone in; the striker sends Gol and every client answers it.
    a->c().Enviar(llamadas::kGol);
    Pasos(0.2);
    EXPECT_EQ(a->lado(1).GolesActuales, 1);
    EXPECT_EQ(b->lado(1).GolesActuales, 1);
    a->c().Enviar(llamadas::kGol);
    Pasos(0.2);
    for (ClienteOnline* k : {a.get(), b.get()}) {
        EXPECT_TRUE(k->c().partidoTerminado()) << "the target of two is reached";
        EXPECT_EQ(k->w.Find("Player1Nombre")->GetComponent<Text>()->text(), "Ana");
    }
}

TEST_F(DosMundos, LeavingOnTheGuestKeepsTheRoomsFlagsAndReturnsToTheMenu) {
    Conectar();
    Abrir();
    const bool abierta = a->red().room()->open, visible = a->red().room()->visible;
    b->c().AbandonarPartidaOnline();
    Pasos(1.0);
    EXPECT_EQ(a->red().room()->open, abierta);
    EXPECT_EQ(a->red().room()->visible, visible);
    EXPECT_EQ(b->w.sceneIndex(), 1) << "the menu comes 8 seconds later";
    Pasos(7.5);
    EXPECT_EQ(b->w.sceneIndex(), 0);
}

TEST_F(DosMundos, TheDumpShowsTheOnlineMatch) {
    Conectar();
    Abrir();
    const nlohmann::json d = DumpState(b->w);
    const nlohmann::json& m = d.at("match");
    EXPECT_EQ(m.at("mode"), "online");
    EXPECT_EQ(m.at("active"), 1);
    EXPECT_EQ(m.at("online").at("mySide"), 2);
    EXPECT_EQ(m.at("balls").size(), 6u);
    EXPECT_EQ(m.at("sides").at(1).at("name"), "Beto");
}

}  // namespace
}  // namespace tg::test

namespace tg::test {
namespace {

TEST_F(DosMundos, WhenNeitherSideHasABallLeftTheMatchEndsOnBothClients) {
    Conectar();
    Abrir();
    ColocarTodas(kColocacion1, kColocacion2);
    // Every ball goes, each removed by its owner; then the side to move has nothing to strike.
    for (ClienteOnline* k : {a.get(), b.get()})
        for (GameObject* o : k->Bolas(k->miLado())) k->c().enlace()->DestruirBola(int32_t(o->networkId()));
    Pasos(0.3);
    a->lado(1).PrepararTiro();
    Pasos(0.3);
    for (ClienteOnline* k : {a.get(), b.get()}) {
        EXPECT_EQ(k->w.FindObjectsWithTag("Bola").size(), 0u);
        EXPECT_TRUE(k->c().partidoTerminado());
    }
}

}  // namespace
}  // namespace tg::test

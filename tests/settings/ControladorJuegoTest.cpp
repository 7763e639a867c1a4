// The persistent game controller is one per world: two worlds in one process (two clients of a network
// test) each keep their own across scene loads, and a second one made in the same world still goes.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameContent.h"
#include "app/Services.h"
#include "game/ControladorJuego.h"
#include "prefs/PreferencesStore.h"
#include "runtime/Ref.h"
#include "runtime/World.h"
#include "scenes/PlantillaControladorJuego.h"

namespace tg::test {
namespace {

// A world with the game's content and the menu open, preferences in memory.
struct MundoConMenu {
    explicit MundoConMenu(uint64_t seed) : w(seed) {
        w.console().SetEcho(false);
        Services::Of(w).SetPrefs(&prefs);
        RegisterGameContent(w);
        w.LoadSceneNow(0);
        w.AdvanceSeconds(0.1);
    }
    size_t Controladores() const { return w.FindObjectsWithTag("GameController").size(); }

    World w;
    PreferencesStore prefs = PreferencesStore::InMemory();
};

TEST(ControladorJuegoPorMundo, TwoWorldsEachKeepTheirOwnAcrossSceneLoads) {
    auto a = std::make_unique<MundoConMenu>(1);
    auto b = std::make_unique<MundoConMenu>(2);
    ControladorJuego* ca = ControladorJuego::instancia(a->w);
    ControladorJuego* cb = ControladorJuego::instancia(b->w);
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(ca, cb);
    EXPECT_EQ(&ca->gameObject().world(), &a->w);
    EXPECT_EQ(&cb->gameObject().world(), &b->w);
    ca->NombrePlayer1 = "Ana";
    cb->NombrePlayer1 = "Beto";
    Ref<ControladorJuego> refA(ca), refB(cb);

    // The local match and back to the menu, in each world: the same controller carries over.
    for (int escena : {3, 0}) {
        a->w.LoadScene(escena);
        b->w.LoadScene(escena);
        a->w.AdvanceSeconds(0.1);
        b->w.AdvanceSeconds(0.1);
        EXPECT_TRUE(refA) << "scene " << escena;
        EXPECT_TRUE(refB) << "scene " << escena;
        EXPECT_EQ(a->Controladores(), 1u) << "scene " << escena;
        EXPECT_EQ(b->Controladores(), 1u) << "scene " << escena;
        EXPECT_EQ(ControladorJuego::instancia(a->w), refA.get());
        EXPECT_EQ(ControladorJuego::instancia(b->w), refB.get());
    }
    EXPECT_EQ(refA->NombrePlayer1, "Ana");
    EXPECT_EQ(refB->NombrePlayer1, "Beto");

    // One world ending leaves the other's controller in place.
    a.reset();
    EXPECT_TRUE(refB);
    EXPECT_EQ(ControladorJuego::instancia(b->w), refB.get());
}

TEST(ControladorJuegoPorMundo, ASecondOneInTheSameWorldDestroysItself) {
    MundoConMenu m(3);
    Ref<ControladorJuego> primero(ControladorJuego::instancia(m.w));
    ASSERT_TRUE(primero);
    GameObject* segundo = m.w.Instantiate(kPlantillaControladorJuego);
    ASSERT_NE(segundo, nullptr);
    EXPECT_FALSE(segundo->alive()) << "gone for the game at once";
    m.w.AdvanceSeconds(0.1);
    EXPECT_EQ(m.Controladores(), 1u);
    EXPECT_EQ(ControladorJuego::instancia(m.w), primero.get());

    // Once the first is gone, the next one made becomes the world's controller.
    m.w.Destroy(primero->gameObject());
    EXPECT_EQ(ControladorJuego::instancia(m.w), nullptr);
    m.w.AdvanceSeconds(0.02);
    GameObject* tercero = m.w.Instantiate(kPlantillaControladorJuego);
    ASSERT_NE(tercero, nullptr);
    EXPECT_TRUE(tercero->alive());
    EXPECT_EQ(ControladorJuego::instancia(m.w), tercero->GetComponent<ControladorJuego>());
}

}  // namespace
}  // namespace tg::test

// The stadiums around the table: decoration only (every stadium plays the same table), each bringing its
// own sky to the cameras, and the menu's picture of each painted from the same definition.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameContent.h"
#include "physics/Body.h"
#include "physics/Collider.h"
#include "render/Pictures.h"
#include "runtime/Camera.h"
#include "runtime/World.h"
#include "scenes/Estadio.h"
#include "scenes/Mesa.h"

namespace tg::test {
namespace {

TEST(Estadios, AreDecorationOnlyAndEachBringsItsSkyToBothCameras) {
    World w{3};
    const Mesa m = ConstruirMesa(w);
    ASSERT_EQ(m.estadios.size(), Estadios().size());
    for (size_t i = 0; i < Estadios().size(); ++i) {
        const DefinicionEstadio& def = Estadios()[i];
        SCOPED_TRACE(def.nombre);
        GameObject& e = *m.estadios[i];
        EXPECT_EQ(e.name(), def.nombre);
        EXPECT_FALSE(e.activeSelf()) << "all stadiums start switched off";
        EXPECT_EQ(e.GetComponentInChildren<Collider>(true), nullptr) << "a stadium must not touch the play";
        EXPECT_EQ(e.GetComponentInChildren<Body>(true), nullptr);
        for (GameObject* other : m.estadios) other->SetActive(other == &e);
        w.Advance(0.02);
        for (GameObject* cam : {m.cam1, m.cam2}) {
            const CameraDef& d = cam->GetComponent<Camera>()->def();
            EXPECT_EQ(d.clearColor, def.cielo) << cam->name();
            EXPECT_EQ(d.clouds, def.nubes) << cam->name();
        }
    }
    // What each stadium is known for is there.
    EXPECT_TRUE(m.estadios[1]->FindDescendant("FocoOSTorre"));
    EXPECT_TRUE(m.estadios[2]->FindDescendant("Palmera0"));
    EXPECT_TRUE(m.estadios[2]->FindDescendant("Mar"));
}

TEST(Estadios, TheMenuPictureOfEachIsPaintedFromItsOwnDefinition) {
    World w{3};
    RegisterGameContent(w);
    std::vector<std::vector<uint8_t>> vistas;
    for (size_t i = 0; i < Estadios().size(); ++i) {
        SCOPED_TRACE(i);
        PixelImage cuadro;
        ASSERT_TRUE(Pictures::Make(CuadroEstadio(int(i)), cuadro));
        ASSERT_EQ(cuadro.width, 256);
        ASSERT_EQ(cuadro.height, 144);
        PixelImage pintado;
        PintarEstadio(Estadios()[i], pintado);
        EXPECT_EQ(cuadro.rgba, pintado.rgba);
        // The picture's sky overhead is the stadium's sky deepened as the renderer deepens it (clouds,
        // stars and lamps only ever brighten it).
        const Color cielo = Estadios()[i].cielo;
        int azul = 255;
        for (int x = 0; x < cuadro.width; ++x) azul = std::min(azul, int(cuadro.At(x, 0)[2]));
        EXPECT_NEAR(float(azul) / 255.f, cielo.b * 0.9f, 0.02f);
        for (const auto& otra : vistas) EXPECT_NE(otra, cuadro.rgba) << "two stadiums with one picture";
        vistas.push_back(cuadro.rgba);
    }
    PixelImage ninguno;
    EXPECT_FALSE(Pictures::Make(CuadroEstadio(int(Estadios().size())), ninguno));
}

}  // namespace
}  // namespace tg::test

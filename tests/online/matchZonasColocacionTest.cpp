// The placement zones drawn in the online match: only on the screen of the client whose player
// places, with that player's half lit; never on the other client's screen, never once play starts.
#include "matchDosMundos.h"

namespace tg::test {
namespace {

bool Encendida(ClienteOnline& k, const char* pieza) {
    GameObject* o = k.w.Find(pieza);
    return o && o->activeInHierarchy();
}

TEST_F(DosMundos, ThePlacementZonesShowOnlyOnThePlacersScreen) {
    Conectar();
    Abrir();
    struct Caso {
        Vec3 en;
        const char* luz;
        const char* sombra;
    };
    for (const Caso& caso : {Caso{kColocacion1[0], "ZonaLuzMitad1", "ZonaSombraMitad1"},
                             Caso{kColocacion2[0], "ZonaLuzMitad2", "ZonaSombraMitad2"}}) {
        SCOPED_TRACE(caso.luz);
        Pasos(0.1);
        ClienteOnline& activo = Activo();
        EXPECT_TRUE(Encendida(activo, "ZonasColocacionVista"));
        EXPECT_TRUE(Encendida(activo, caso.luz));
        EXPECT_FALSE(Encendida(activo, caso.sombra));
        EXPECT_FALSE(Encendida(Pasivo(), "ZonasColocacionVista")) << "the rival's screen shows nothing";
        Colocar(caso.en.x, caso.en.z);
    }
    ColocarTodas({kColocacion1.begin() + 1, kColocacion1.end()},
                 {kColocacion2.begin() + 1, kColocacion2.end()});
    ASSERT_TRUE(a->c().BolasPosicionadas && b->c().BolasPosicionadas);
    Pasos(0.1);
    for (ClienteOnline* k : {a.get(), b.get()}) EXPECT_FALSE(Encendida(*k, "ZonasColocacionVista"));
}

}  // namespace
}  // namespace tg::test

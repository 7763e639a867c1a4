// The placement zones drawn on the table in the local match: what is lit and dimmed follows the
// placement rule (the half of the player who places, both halves for a ball placed again after a
// foul, the centre circle, the goal mouths and the cushions), the drawing is off while aiming and
// while a shot runs, and the place button's icon says whether the spot is valid.
#include <functional>
#include <glm/geometric.hpp>

#include "PartidoLocal.h"
#include "render/MeshRenderer.h"
#include "ui/Image.h"

namespace tg::test {
namespace {

const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
const std::vector<Vec3> kP2{{3.4f, 0, 0}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

class ZonasColocacion : public PartidoLocal {
  protected:
    bool Encendida(const char* pieza) {
        GameObject* o = w.Find(pieza);
        return o && o->activeInHierarchy();
    }
    std::string Icono() { return w.Find("ButtonColocarBolaIcono")->GetComponent<Image>()->picture(); }
    BolaEntrenamiento& Seleccionada() {
        return *c().playerActivo->BolaSeleccionada->GetComponent<BolaEntrenamiento>();
    }
    // Drags the selected ball to (x, z) without putting it down.
    void Llevar(float x, float z) {
        EsperarBloqueo();
        Ok(host().Aim({x, 0.f, z}));
        w.AdvanceSeconds(0.1);
    }
    // What the drawing says of a ball at `p`: valid when its centre lies on a lit piece and it overlaps
    // no dimmed piece, each piece read from its place and size on the table.
    bool ValidaSegunDibujo(Vec3 p) {
        const float r = 0.16f;
        bool lit = false;
        std::vector<GameObject*> piezas;
        std::function<void(GameObject*)> reunir = [&](GameObject* o) {
            if (o->GetComponent<MeshRenderer>()) piezas.push_back(o);
            for (GameObject* h : o->children()) reunir(h);
        };
        reunir(w.Find("ZonasColocacionVista"));
        for (GameObject* o : piezas) {
            if (!o->activeInHierarchy()) continue;
            const Vec3 c = o->position(), s = o->localScale();
            const bool luz = o->name().find("Luz") != std::string::npos;
            if (o->GetComponent<MeshRenderer>()->kind() == MeshKind::Cylinder) {
                if (glm::distance(Vec3(c.x, 0, c.z), Vec3(p.x, 0, p.z)) < s.x * 0.5f + r) return false;
                continue;
            }
            const float dx = std::max(std::abs(p.x - c.x) - s.x * 0.5f, 0.f);
            const float dz = std::max(std::abs(p.z - c.z) - s.z * 0.5f, 0.f);
            if (luz)
                lit = lit || (dx == 0.f && dz == 0.f);
            else if (dx * dx + dz * dz < r * r)
                return false;
        }
        return lit;
    }
    struct Punto {
        float x, z;
        bool primera, otraVez;  // valid at the first placement of player 1; for a ball placed again
    };
    // The selected ball is dragged to each spot: its validity, the button's icon and the drawing agree
    // with what the case expects for a first placement or for a ball placed again.
    void Comprobar(const std::vector<Punto>& puntos, bool otraVez) {
        for (const Punto& pt : puntos) {
            SCOPED_TRACE(testing::Message()
                         << (otraVez ? "placed again at " : "first placement at ") << pt.x << ", " << pt.z);
            const bool valida = otraVez ? pt.otraVez : pt.primera;
            Llevar(pt.x, pt.z);
            EXPECT_EQ(Seleccionada().PosicionValida, valida);
            EXPECT_EQ(Icono(), valida ? "icon_check" : "icon_close");
            EXPECT_EQ(ValidaSegunDibujo(c().playerActivo->BolaSeleccionada->position()), valida);
        }
    }
};

TEST_F(ZonasColocacion, TheLitHalfIsThePlacersAndTheDrawingGoesWhenPlayStarts) {
    Abrir(3);
    EsperarBloqueo();
    struct Caso {
        int lado;
        bool luz1, luz2;
    };
    for (const Caso& caso : {Caso{1, true, false}, Caso{2, false, true}}) {
        SCOPED_TRACE(caso.lado);
        ASSERT_EQ(c().playerActivo.get(), &p(caso.lado));
        Llevar(caso.lado == 1 ? -2.f : 2.f, 0.5f);
        EXPECT_TRUE(Encendida("ZonasColocacionVista"));
        EXPECT_EQ(Encendida("ZonaLuzMitad1"), caso.luz1);
        EXPECT_EQ(Encendida("ZonaSombraMitad1"), !caso.luz1);
        EXPECT_EQ(Encendida("ZonaLuzMitad2"), caso.luz2);
        EXPECT_EQ(Encendida("ZonaSombraMitad2"), !caso.luz2);
        EXPECT_TRUE(Encendida("ZonaSombraCirculo"));
        EXPECT_TRUE(Encendida("ZonaSombraArco1") && Encendida("ZonaSombraBanda2") &&
                    Encendida("ZonaSombraFondo2N"));
        Colocar(caso.lado == 1 ? kP1[0].x : kP2[0].x, caso.lado == 1 ? kP1[0].z : kP2[0].z);
    }
    ColocarTodas({kP1[1], kP1[2]}, {kP2[1], kP2[2]});
    ASSERT_TRUE(c().BolasPosicionadas);
    EXPECT_FALSE(Encendida("ZonasColocacionVista")) << "aiming";
    Tirar(kP1[0], {0.f, 0.f, 0.f}, 200);
    w.AdvanceSeconds(0.5);
    EXPECT_FALSE(Encendida("ZonasColocacionVista")) << "a shot under way";
}

// Spots of the first placement by player 1 and of player 2's ball placed again after a foul: the
// button's icon is the tick exactly where the rule lets the ball go, and the drawing says the same.
TEST_F(ZonasColocacion, TheButtonIconAndTheDrawingAgreeWithThePlacementRule) {
    const std::vector<Punto> puntos = {
        {-2.f, 0.5f, true, true},      // own half
        {2.5f, 1.f, false, true},      // the rival's half: open only to a ball placed again
        {0.3f, 0.3f, false, false},    // centre circle
        {-1.f, 2.42f, false, false},   // over the touchline cushion
        {-3.f, -2.42f, false, false},  // the other cushion
        {-0.1f, 1.6f, false, true},    // on the halfway line, clear of the circle
        {-3.6f, 1.f, true, true},      // near the goal line, on the pitch
    };
    Abrir(3);
    EsperarBloqueo();
    Comprobar(puntos, false);
    ColocarTodas(kP1, kP2);
    ASSERT_TRUE(c().BolasPosicionadas);
    // Player 1 knocks player 2's ball at the goal mouth into goal 2: it goes back to be placed again.
    c().playerActivo->BolasList.front()->SetPosition({2.8f, 0.f, 0.f});
    c().playerActivo->bolaIndice = 0;
    c().playerActivo->PrepararTiro();
    w.AdvanceSeconds(0.04);
    Tirar({2.8f, 0.f, 0.f}, {4.4f, 0.f, 0.f}, 250);
    w.AdvanceSeconds(2.0);
    ASSERT_TRUE(p(2).FaltaAFavor);
    EXPECT_FALSE(Encendida("ZonasColocacionVista")) << "the shot is still to be judged";
    w.AdvanceSeconds(6.5);
    ASSERT_EQ(c().playerActivo.get(), &p(2));
    Llevar(2.f, 0.5f);
    EXPECT_TRUE(Encendida("ZonaLuzMitad1") && Encendida("ZonaLuzMitad2")) << "both halves open";
    EXPECT_TRUE(Encendida("ZonaSombraCirculo"));
    Comprobar(puntos, true);
    Colocar(2.5f, 1.f);
    ASSERT_TRUE(c().BolasPosicionadas);
    EXPECT_FALSE(Encendida("ZonasColocacionVista"));
}

}  // namespace
}  // namespace tg::test

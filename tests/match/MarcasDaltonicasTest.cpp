// The colour-blind marks through the real local scene: with "ModoDaltonico" on, side 1's balls are
// ringed and side 2's striped, and each scoreboard name shows a marked ball in its side's colour; off,
// the balls keep their plain look and no icon shows. The body of a ball is the same either way.
#include "PartidoLocal.h"
#include "match/MarcasDaltonicas.h"
#include "render/MeshRenderer.h"
#include "settings/OpcionesJuego.h"
#include "ui/Image.h"

namespace tg::test {
namespace {

struct Caso {
    const char* name;
    bool daltonico;
    const char* textura1;
    const char* textura2;
};

class Marcas : public PartidoLocal, public ::testing::WithParamInterface<Caso> {
  protected:
    const Material& MaterialDe(GameObject* b) {
        return b->GetComponentInChildren<MeshRenderer>(true)->material();
    }
    static size_t Colisionadores(const GameObject& o) {
        size_t n = o.GetComponents<SphereCollider>().size();
        for (size_t i = 0; i < o.childCount(); ++i) n += Colisionadores(*o.child(i));
        return n;
    }
    bool Encendido(const char* n) {
        GameObject* o = w.Find(n);
        return o && o->activeInHierarchy();
    }
};

TEST_P(Marcas, EachSidesBallsAndScoreboardCarryTheirMarkOnlyWhileTheOptionIsOn) {
    const Caso& k = GetParam();
    prefs.SetInt(OpcionesJuego::kModoDaltonico, k.daltonico ? 1 : 0);
    Abrir(3);
    ColocarTodas({{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}},
                 {{2.f, 0, -1.8f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}});
    w.AdvanceSeconds(0.1);
    for (int lado : {1, 2}) {
        SCOPED_TRACE(lado);
        ASSERT_EQ(Bolas(lado).size(), 3u);
        for (GameObject* b : Bolas(lado)) {
            EXPECT_EQ(MaterialDe(b).mainTexture, lado == 1 ? k.textura1 : k.textura2);
            EXPECT_EQ(MaterialDe(b).color,
                      juego->MaterialBola(lado == 1 ? juego->ColorP1 : juego->ColorP2).color)
                << "the side's colour is kept";
            // The look only: one body and one sphere collider of the ball's size.
            EXPECT_NE(b->GetComponent<Body>(), nullptr);
            EXPECT_EQ(Colisionadores(*b), 1u);
        }
    }
    EXPECT_EQ(Encendido("Player1Bola"), k.daltonico);
    EXPECT_EQ(Encendido("Player2Bola"), k.daltonico);
    if (k.daltonico) {
        const Color rojo = juego->MaterialBola(juego->ColorP1).color;
        EXPECT_EQ(w.Find("Player1Bola")->GetComponent<Image>()->color(), rojo);
        EXPECT_EQ(w.Find("Player1BolaAnilloCentro")->GetComponent<Image>()->color(), rojo);
        EXPECT_EQ(w.Find("Player2BolaBanda")->GetComponent<Image>()->color(),
                  juego->MaterialBola(juego->ColorP2).color);
    }
}

INSTANTIATE_TEST_SUITE_P(Daltonico, Marcas,
                         ::testing::Values(Caso{"On", true, MarcasDaltonicas::kAnillo,
                                                MarcasDaltonicas::kRayas},
                                           Caso{"Off", false, "", ""}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tg::test

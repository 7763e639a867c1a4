// The online match between two worlds: scene 1 on both, placement to the first shots, in step.
#include "matchDosMundos.h"

namespace tg::test {
namespace {

// Side 1's spots all have negative x and side 2's positive x. The first entry of `kP1` is also the
// origin given to the opening shot, so the two must change together.
const std::vector<Vec3> kP1{{-1.5f, 0, 0}, {-2.f, 0, -1.8f}, {-2.f, 0, 1.8f}};
const std::vector<Vec3> kP2{{1.5f, 0, 0.6f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}};

TEST_F(DosMundos, PlacementThenAShotKeepsBothClientsInStep) {
    Conectar();
    Abrir();
    EXPECT_EQ(a->miLado(), 1);
    EXPECT_EQ(b->miLado(), 2);
    EXPECT_EQ(a->lado(1).Nombre, "Ana");
    EXPECT_EQ(b->lado(2).Nombre, "Beto");
    ASSERT_EQ(a->Bolas(1).size(), 3u);
    ASSERT_EQ(b->Bolas(1).size(), 3u) << "copies of the other side's balls";
    ASSERT_EQ(b->Bolas(2).size(), 3u);
    ColocarTodas(kP1, kP2);
    ExpectAcuerdo("after placement");
    EXPECT_TRUE(a->c().BolasPosicionadas);
    EXPECT_EQ(a->ladoActivo(), 1);
    ExpectMismasPosiciones("after placement");
    Tirar({-1.5f, 0, 0}, {0, 0, 0}, 200);
    // Nine seconds outlast the judgement, 6 s after the strike, and its 2 s resolution, so the
    // turn has passed by the last check.
    Pasos(9.0);
    ExpectAcuerdo("after the first shot");
    ExpectMismasPosiciones("after the first shot");
    EXPECT_EQ(a->ladoActivo(), 2);
}

}  // namespace
}  // namespace tg::test

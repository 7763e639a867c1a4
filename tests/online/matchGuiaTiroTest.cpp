// The aim guide online: only the screen of the side to move shows it; the rival's screen never does.
#include "match/GuiaTiro.h"
#include "matchDosMundos.h"

namespace tg::test {
namespace {

const GuiaTiro::Tramo& Tramo(ClienteOnline& k) {
    return k.w.Find("GuiaTiro")->GetComponent<GuiaTiro>()->tramo();
}

TEST_F(DosMundos, AimGuideOnTheStrikersScreenOnly) {
    Conectar();
    Abrir();
    ColocarLasDeSiempre();
    for (int turno = 0; turno < 2; ++turno) {
        ClienteOnline& activo = Activo();
        ClienteOnline& pasivo = Pasivo();
        Ok(Dedo(activo).Aim({0.f, 0.f, 0.f}));
        Pasos(0.1);
        EXPECT_TRUE(Tramo(activo).visible) << "turn " << turno;
        EXPECT_FALSE(Tramo(pasivo).visible) << "turn " << turno;
        Ok(Dedo(activo).Slider("SliderPotencia", 60));
        Ok(Dedo(activo).Click("GolpearBolaBtn"));
        Pasos(0.1);
        EXPECT_FALSE(Tramo(activo).visible);
        EXPECT_FALSE(Tramo(pasivo).visible);
        Pasos(9.0);
        ASSERT_NE(&Activo(), &activo) << "the turn passed";
    }
}

}  // namespace
}  // namespace tg::test

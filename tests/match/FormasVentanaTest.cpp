// The match screen in every window shape a player may have: the controls never cover the pitch's goals or
// the ball about to be struck, none of them is cut by the window's edge, in both views, and the final
// board's button sits inside the board. Measured on the real scene 3, headless, through the rectangles
// the interface lays out and the cameras' own projection.
#include <algorithm>

#include "PartidoLocal.h"
#include "match/MedidasMesa.h"
#include "runtime/Camera.h"
#include "scenes/EncuadreMesa.h"
#include "ui/RectTransform.h"

namespace tg::test {
namespace {

struct Forma {
    int ancho, alto;
};

const Forma kFormas[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {720, 1280}};

// The controls of the match screen that are on while a shot is prepared.
const char* const kControles[] = {"SliderPotencia", "GolpearBolaBtn", "CambiarBolaBtn", "Vista3DBttn",
                                  "EfectoBola",     "GirarIzqBtn",    "GirarDrchBtn",   "PausaBtn",
                                  "Player1Text",    "Player2Text",    "IndicadorEfecto"};

bool Dentro(Vec2 p, const UiRect& r) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}
bool Contiene(const UiRect& fuera, const UiRect& r) {
    return r.x >= fuera.x - 0.5f && r.y >= fuera.y - 0.5f && r.x + r.width <= fuera.x + fuera.width + 0.5f &&
           r.y + r.height <= fuera.y + fuera.height + 0.5f;
}

class FormasVentana : public PartidoLocal, public ::testing::WithParamInterface<Forma> {
  protected:
    Vec2 pantalla() const { return {float(GetParam().ancho), float(GetParam().alto)}; }
    UiRect Rect(const char* nombre) {
        GameObject* o = w.Find(nombre);
        EXPECT_TRUE(o) << nombre;
        return o ? o->GetComponent<RectTransform>()->ScreenRect() : UiRect{};
    }
    // Screen points of the table (pixels from the top-left corner) through the camera in view.
    std::vector<Vec2> EnPantalla(const std::vector<Vec3>& puntos, const char* camara) {
        const Camera& cam = *w.Find(camara)->GetComponent<Camera>();
        std::vector<Vec2> out;
        for (const Vec3& p : puntos) {
            const auto q = cam.WorldToScreenPoint(p, pantalla());
            EXPECT_TRUE(q) << "a point of the table behind the camera";
            if (q) out.push_back(*q);
        }
        return out;
    }
    // Nothing cut by the window; no control over the goals, the pitch's corners or the chosen ball.
    void ComprobarVista(const char* camara, std::vector<const char*> controles) {
        SCOPED_TRACE(camara);
        const UiRect ventana{0.f, 0.f, pantalla().x, pantalla().y};
        std::vector<Vec3> puntos = EncuadreMesa::PuntosMesa();
        puntos.push_back(c().playerActivo->BolaSeleccionada->position());
        const std::vector<Vec2> tabla = EnPantalla(puntos, camara);
        for (const char* nombre : controles) {
            const UiRect r = Rect(nombre);
            EXPECT_TRUE(Contiene(ventana, r)) << nombre << " is cut by the window";
            for (size_t i = 0; i < tabla.size(); ++i)
                EXPECT_FALSE(Dentro(tabla[i], r)) << nombre << " covers table point " << i;
            for (const Vec2& p : tabla) EXPECT_TRUE(Dentro(p, ventana)) << "the table is cut by the window";
        }
    }
};

TEST_P(FormasVentana, ControlsLeaveTheGoalsAndTheChosenBallClearInBothViews) {
    w.SetScreenSize(pantalla());
    Abrir(3, 1);
    // While balls are put down, the place-ball button leaves the whole pitch clear too.
    EsperarBloqueo();
    {
        const UiRect boton = Rect("ButtonColocarBola");
        for (const Vec2& p : EnPantalla(EncuadreMesa::PuntosMesa(), "Cam1"))
            EXPECT_FALSE(Dentro(p, boton)) << "the place-ball button covers the table";
        const std::vector<Vec2> cerca = EnPantalla({{0.f, -mesa::kRadioBola, mesa::kAncho * 0.5f}}, "Cam1");
        EXPECT_LT(cerca[0].y, boton.y) << "the button reaches over the near touchline";
    }
    ColocarTodas({{-1.5f, 0, 0}, {-3.6f, 0, -2.2f}, {-3.6f, 0, 2.2f}},
                 {{1.2f, 0, -1.5f}, {2.f, 0, 1.8f}, {3.f, 0, -1.8f}});
    w.AdvanceSeconds(2.5);
    ASSERT_TRUE(c().BolasPosicionadas);
    // The chosen ball in the near corner, where the spin control and the cue buttons stand.
    for (int guard = 0; guard < 5; ++guard) {
        if (glm::distance(c().playerActivo->BolaSeleccionada->position(), Vec3(-3.6f, 0.f, 2.2f)) < 0.2f)
            break;
        Ok(host().Click("CambiarBolaBtn"));
        w.Advance(0.02);
    }
    std::vector<const char*> controles(std::begin(kControles), std::end(kControles));
    EXPECT_TRUE(Visible("Handler"));
    EXPECT_FALSE(Visible("Vista3DAviso"));
    ComprobarVista("Cam1", controles);
    // The 3D view is for looking: the handle of the top view goes, a note says so.
    Ok(host().Click("Vista3DBttn"));
    w.Advance(0.05);
    EXPECT_FALSE(Visible("Handler"));
    controles.push_back("Vista3DAviso");
    ComprobarVista("Cam2", controles);
    Ok(host().Click("Vista3DBttn"));
    w.Advance(0.05);
    EXPECT_TRUE(Visible("Handler"));
    EXPECT_FALSE(Visible("Vista3DAviso"));
    // A one-goal match: the shot into the open goal ends it, and the final board holds its button.
    Tirar({-1.5f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 480);
    w.AdvanceSeconds(9.0);
    ASSERT_TRUE(w.Find("FinalPartidoCartel")) << "the match did not end";
    const UiRect tablero = Rect("FinalPartidoCartel");
    EXPECT_TRUE(Contiene({0.f, 0.f, pantalla().x, pantalla().y}, tablero));
    for (const char* boton : {"SalirFinalBtn", "FinalTitulo", "Player1Nombre", "Player2Nombre"})
        EXPECT_TRUE(Contiene(tablero, Rect(boton))) << boton << " leaves the board";
}

INSTANTIATE_TEST_SUITE_P(Formas, FormasVentana, ::testing::ValuesIn(kFormas), [](const auto& info) {
    return std::to_string(info.param.ancho) + "x" + std::to_string(info.param.alto);
});

}  // namespace
}  // namespace tg::test

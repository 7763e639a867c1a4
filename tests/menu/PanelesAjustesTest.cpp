// The two set-up panels of the real menu scene on landscape and portrait windows: every button on the
// screen and clear of the others, the cards apart, the computer's level buttons inside its card, and on
// a tall window the panel grown to use the height instead of a strip across its middle.
#include <algorithm>

#include "../frontend/Menu.h"
#include "ui/Button.h"

namespace tg::test {
namespace {

bool SeCruzan(const UiRect& a, const UiRect& b) {
    constexpr float e = 0.5f;  // pixels: rects that only touch do not cross
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}

bool Dentro(const UiRect& r, const UiRect& marco) {
    constexpr float e = 0.5f;
    return r.x + e >= marco.x && r.y + e >= marco.y && r.x + r.width <= marco.x + marco.width + e &&
           r.y + r.height <= marco.y + marco.height + e;
}

class PanelesAjustes : public Menu {
  protected:
    UiRect Rect(const std::string& name) {
        GameObject* o = w.Find(name);
        Image* i = o ? o->GetComponent<Image>() : nullptr;
        return i ? i->ScreenRect() : UiRect{};
    }
    // The buttons shown on the panel, with their screen rects.
    std::vector<std::pair<std::string, UiRect>> Botones(GameObject& panel) {
        std::vector<std::pair<std::string, UiRect>> out;
        std::vector<GameObject*> pila{&panel};
        while (!pila.empty()) {
            GameObject* o = pila.back();
            pila.pop_back();
            if (!o->activeInHierarchy()) continue;
            if (auto* b = o->GetComponent<Button>()) out.emplace_back(o->name(), b->ScreenRect());
            for (GameObject* h : o->children()) pila.push_back(h);
        }
        return out;
    }
};

TEST_F(PanelesAjustes, FitLandscapeAndPortraitWindows) {
    Abrir();
    struct Panel {
        const char* boton;
        const char* panel;
        const char* atras;
        const char* s;
        std::vector<const char*> tarjetas;
    };
    const Panel paneles[] = {
        {"UnJugadorBtn",
         "MenuModoUnJugador",
         "AtrasUnJugadorBtn",
         "UnJugador",
         {"TarjetaP1UnJugador", "TarjetaIAUnJugador", "AjustesUnJugador", "JugarUnJugadorBtn"}},
        {"LocalBtn",
         "MenuModoLocal",
         "AtrasLocalBtn",
         "Local",
         {"TarjetaP1Local", "TarjetaP2Local", "AjustesLocal", "JugarLocalBtn"}},
    };
    const Vec2 pantallas[] = {
        {1280.f, 720.f}, {720.f, 1280.f}, {1920.f, 1080.f}, {1080.f, 1920.f}, {1000.f, 1000.f}};
    for (const Panel& p : paneles) {
        for (const Vec2 pantalla : pantallas) {
            const std::string caso = std::string(p.panel) + " at " + std::to_string(int(pantalla.x)) + "x" +
                                     std::to_string(int(pantalla.y));
            w.SetScreenSize(pantalla);
            w.Advance(0.02);
            Click(p.boton);
            w.Advance(0.02);
            GameObject* panel = w.Find(p.panel);
            ASSERT_NE(panel, nullptr) << caso;
            const UiRect pantallaRect{0.f, 0.f, pantalla.x, pantalla.y};

            const auto botones = Botones(*panel);
            for (size_t i = 0; i < botones.size(); ++i) {
                EXPECT_TRUE(Dentro(botones[i].second, pantallaRect)) << caso << ": " << botones[i].first;
                for (size_t j = i + 1; j < botones.size(); ++j)
                    EXPECT_FALSE(SeCruzan(botones[i].second, botones[j].second))
                        << caso << ": " << botones[i].first << " and " << botones[j].first;
            }
            for (size_t i = 0; i < p.tarjetas.size(); ++i)
                for (size_t j = i + 1; j < p.tarjetas.size(); ++j)
                    EXPECT_FALSE(SeCruzan(Rect(p.tarjetas[i]), Rect(p.tarjetas[j])))
                        << caso << ": " << p.tarjetas[i] << " and " << p.tarjetas[j];
            if (std::string_view(p.s) == "UnJugador") {
                for (const char* nivel : {"NivelFacilUnJugadorBtn", "NivelNormalUnJugadorBtn",
                                          "NivelDificilUnJugadorBtn", "NivelExpertoUnJugadorBtn"}) {
                    EXPECT_TRUE(Dentro(Rect(nivel), Rect("TarjetaIAUnJugador"))) << caso << ": " << nivel;
                }
            }

            // A tall window: the cards and the play button take most of its height.
            if (pantalla.y > pantalla.x * 1.2f) {
                float arriba = pantalla.y, abajo = 0.f;
                for (const char* t : p.tarjetas) {
                    arriba = std::min(arriba, Rect(t).y);
                    abajo = std::max(abajo, Rect(t).y + Rect(t).height);
                }
                EXPECT_GT(abajo - arriba, pantalla.y * 0.75f) << caso;
            }
            Click(p.atras);
        }
    }
    // Back on the reference screen, the panel is where the scene put it.
    w.SetScreenSize({1280.f, 720.f});
    w.Advance(0.02);
    Click("UnJugadorBtn");
    w.Advance(0.02);
    EXPECT_EQ(Rect("TarjetaIAUnJugador"), (UiRect{890.f, 141.f, 340.f, 430.f}));
}

}  // namespace
}  // namespace tg::test

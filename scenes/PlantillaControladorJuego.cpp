#include "PlantillaControladorJuego.h"

#include "Estadio.h"
#include "ads/AdsManager.h"
#include "audio/AudioSource.h"
#include "game/ControladorJuego.h"
#include "lobby/NetManager.h"
#include "render/Material.h"
#include "runtime/World.h"

namespace {

// The players' colours, saturated so the two sides read apart on the green cloth (none is white or
// black: the football is).
constexpr tg::Color kColores[] = {
    {0.87f, 0.13f, 0.16f, 1.f},  // red
    {0.12f, 0.38f, 0.92f, 1.f},  // blue
    {0.10f, 0.72f, 0.32f, 1.f},  // green
    {1.00f, 0.82f, 0.10f, 1.f},  // yellow
    {1.00f, 0.50f, 0.06f, 1.f},  // orange
    {0.56f, 0.22f, 0.86f, 1.f},  // purple
    {1.00f, 0.36f, 0.66f, 1.f},  // pink
    {0.08f, 0.80f, 0.86f, 1.f},  // turquoise
};

tg::GameObject& Construir(tg::World& w, tg::GameObject* parent) {
    tg::GameObject& o = w.CreateObject("GameController", parent);
    o.SetTag("GameController");
    auto& c = o.AddComponent<ControladorJuego>();
    c.NombrePlayer1 = "Player 1";
    c.NombrePlayer2 = "Player 2";
    c.PlayerGanador = 0;
    c.NumeroBolas = 5;
    c.EstadioIndex = 0;
    c.ColorP1 = 0;
    c.ColorP2 = 1;
    for (const tg::Color& k : kColores) {
        c.ColoresList.push_back(tg::Material::Plastic(k, 0.22f));
        c.ColoresTacoList.push_back(tg::Material::Textured("wood", k, 0.45f));
        c.ColoresSprites.push_back("ball_solid");
    }
    // One picture per stadium of the match scenes, in their order, painted from the stadium itself.
    for (int i = 0; i < int(Estadios().size()); ++i) c.ImgEstadioList.push_back(CuadroEstadio(i));
    // The menu's click sound plays here, so it is not cut off when the menu scene goes.
    o.AddComponent<tg::AudioSource>();
    o.AddComponent<AdsManager>();
    // The lobby manager, beside the game controller; the menu hands it its fields and lists.
    auto& red = o.AddComponent<NetManager>();
    red.CtrlJuego = &c;
    red.SalaSlotUI = kPlantillaSalaSlotUI;
    red.JugadorSlotUI = kPlantillaJugadorSlotUI;
    c.netManager = &red;
    return o;
}

}  // namespace

void RegistrarPlantillaControladorJuego(tg::World& world) {
    world.RegisterTemplate(kPlantillaControladorJuego, Construir);
}

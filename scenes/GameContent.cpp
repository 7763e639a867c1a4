// Registers the game's scenes and templates with the world.
#include "app/GameContent.h"

#include "EscenaLocal.h"
#include "EscenaMenu.h"
#include "EscenaOnline.h"
#include "EscenaUnJugador.h"
#include "Estadio.h"
#include "app/DesktopInput.h"
#include "render/Pictures.h"
#include "runtime/World.h"

void RegisterGameContent(tg::World& world) {
    RegistrarEscenaMenu(world);
    RegistrarEscenaOnline(world);
    RegistrarEscenaLocal(world);
    RegistrarEscenaUnJugador(world);
    // The menu's pictures of the stadiums, painted from their definitions.
    for (size_t i = 0; i < Estadios().size(); ++i)
        tg::Pictures::Add(CuadroEstadio(int(i)),
                          [i](tg::PixelImage& out) { PintarEstadio(Estadios()[i], out); });
    // The match screen's widgets that the wheel and a game controller work (PantallaPartido).
    tg::DesktopInput::Of(world).SetBindings({.turnLeft = "GirarIzqBtn",
                                             .turnRight = "GirarDrchBtn",
                                             .aiming = "GolpearBolaBtn",
                                             .power = "SliderPotencia",
                                             .strike = {"GolpearBolaBtn", "ButtonColocarBola"}});
}

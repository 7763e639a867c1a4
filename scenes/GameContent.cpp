// Registers the game's scenes and templates with the world.
#include "app/GameContent.h"

#include "EscenaLocal.h"
#include "EscenaMenu.h"
#include "EscenaOnline.h"
#include "EscenaUnJugador.h"
#include "app/DesktopInput.h"
#include "runtime/World.h"

void RegisterGameContent(tg::World& world) {
    RegistrarEscenaMenu(world);
    RegistrarEscenaOnline(world);
    RegistrarEscenaLocal(world);
    RegistrarEscenaUnJugador(world);
    // The match screen's widgets that the wheel and a game controller work (PantallaPartido).
    tg::DesktopInput::Of(world).SetBindings({.turnLeft = "GirarIzqBtn",
                                             .turnRight = "GirarDrchBtn",
                                             .aiming = "GolpearBolaBtn",
                                             .power = "SliderPotencia",
                                             .strike = {"GolpearBolaBtn", "ButtonColocarBola"}});
}

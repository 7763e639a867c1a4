// Registers the game's scenes and templates with the world.
#include "app/GameContent.h"

#include "EscenaLocal.h"
#include "EscenaMenu.h"
#include "EscenaUnJugador.h"
#include "runtime/World.h"

void RegisterGameContent(tg::World& world) {
    RegistrarEscenaMenu(world);
    RegistrarEscenaLocal(world);
    RegistrarEscenaUnJugador(world);
}

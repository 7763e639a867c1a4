// Entry point of the tacogol program: the engine's program run with the game's content.
#include "app/GameContent.h"
#include "app/Program.h"
#include "frontend/Idiomas.h"

namespace {

// The game's content. A first launch (no language stored, and none given by --lang, which the program
// stored before this) takes the system's language when the game has it.
void ContenidoDelJuego(tg::World& world) {
    TomarIdiomaDelSistema(world);
    RegisterGameContent(world);
}

}  // namespace

int main(int argc, char** argv) {
    return tg::RunProgram(argc, argv, &ContenidoDelJuego, &GameLanguage);
}

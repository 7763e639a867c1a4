// Entry point of the tacogol program: the engine's program run with the game's content and the room
// service it may serve itself.
#include "EmbeddedServer.h"
#include "app/GameContent.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    return tg::RunProgram(argc, argv, &RegisterGameContent, &tg::EmbeddedServer::Start);
}

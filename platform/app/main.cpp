// Entry point of the tacogol program.
#include "GameContent.h"
#include "Program.h"

int main(int argc, char** argv) {
    return tg::RunProgram(argc, argv, &RegisterGameContent);
}

// The program runs the room service inside the game: including it is allowed.
#include "SalaServidor.h"

// A header of the engine's network that reaches the room service: the checker must refuse it.
#include "SalaServidor.h"

// A game-controller header that reaches up into the lobby: the checker must refuse it.
#include "lobby/Vestibulo.h"

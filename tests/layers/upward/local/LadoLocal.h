// A local-mode header that reaches a mode beside it: the checker must refuse it.
#include "solo/LadoSolo.h"

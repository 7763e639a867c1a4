// A settings header that reaches up into the match core: the checker must refuse it.
#include "match/Lado.h"

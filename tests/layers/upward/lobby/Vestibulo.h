// A lobby header: including the online match below it is allowed.
#include "online/Partido.h"

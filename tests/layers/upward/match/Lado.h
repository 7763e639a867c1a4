// A match header: including the settings below it is allowed.
#include "settings/Ajuste.h"

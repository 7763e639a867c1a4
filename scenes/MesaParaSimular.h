// The table a computer side thinks on: the match's own table (ConstruirMesa, PrepararBola) in a world of
// the simulator's, with the placement zones off as they are in play. The single-player scene hands this
// builder to the shot simulator, which lives below the scenes and cannot build the table itself.
#pragma once

#include "solo/MesaSimulada.h"

MesaSimulada ConstruirMesaParaSimular(tg::World& world);

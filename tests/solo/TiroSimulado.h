// The shot simulator on the real table (the scene's builder), and a one-line account of an outcome for
// failure messages. Side 0 defends the goal at -x and attacks +x.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scenes/MesaParaSimular.h"
#include "solo/ElectorTiro.h"
#include "solo/SimuladorTiro.h"

namespace tg::test {

inline SimuladorTiro Simulador(uint64_t semilla = 7) {
    return SimuladorTiro(&ConstruirMesaParaSimular, semilla);
}

inline std::string Describir(const ResultadoTiro& r) {
    std::ostringstream o;
    o << "gol=" << r.gol << " enContra=" << r.golEnContra << " bolaEnArco=" << r.bolaEnArco
      << " rivalPrimero=" << r.rivalPrimero << " tocoBalon=" << r.tocoBalon << " futbol=(" << r.futbolFinal.x
      << "," << r.futbolFinal.z << ")";
    return o.str();
}

}  // namespace tg::test

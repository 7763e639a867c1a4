#include "MesaParaSimular.h"

#include "Mesa.h"
#include "runtime/World.h"

MesaSimulada ConstruirMesaParaSimular(tg::World& world) {
    const Mesa m = ConstruirMesa(world);
    for (tg::GameObject* zona : {m.circulo, m.zonaP1, m.zonaP2}) zona->SetActive(false);
    return {.futbol = m.futbol,
            .redArco1 = m.redArco1,
            .redArco2 = m.redArco2,
            .bolasEnMesa = m.bolasEnMesa,
            .prepararBola = &PrepararBola};
}

#include "MesaParaSimular.h"

#include "Mesa.h"
#include "runtime/World.h"

MesaSimulada ConstruirMesaParaSimular(tg::World& world) {
    const Mesa m = ConstruirMesa(world);
    for (tg::GameObject* zona : {m.circulo, m.zonaP1, m.zonaP2}) zona->SetActive(false);
    // The no-placement zones off the pitch only tell a ball being put down where it may not go; in a
    // simulated shot nothing is put down, and without them the engine tracks no trigger pairs along the
    // cushions (the goal nets, which the shot's judgement needs, stay).
    for (const char* nombre : {"ZonaFondo1", "ZonaFondo2", "ZonaBandaSur", "ZonaBandaNorte"})
        if (tg::GameObject* zona = world.Find(nombre)) zona->SetActive(false);
    return {.futbol = m.futbol,
            .redArco1 = m.redArco1,
            .redArco2 = m.redArco2,
            .bolasEnMesa = m.bolasEnMesa,
            .prepararBola = &PrepararBola};
}

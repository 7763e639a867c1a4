/*
 * Registers the local two-player scene and the ball template it plays with. ConstruirEscena hands
 * a ModoLocal to the shared ConstruirPartido, which takes the mode's classes from it and calls its
 * hooks at fixed points; the hooks not defined here are the empty ones of PartesComunes.
 */
#include "EscenaLocal.h"

#include <array>

#include "ConsejosPantalla.h"
#include "ConstruccionPartido.h"
#include "local/ArcoEntrenamiento.h"
#include "local/BolaEntrenamiento.h"
#include "local/ButtonCambiarBolaEntrenamiento.h"
#include "local/ControladorPartidoEntrenamiento.h"
#include "local/GuardarModoLocal.h"
#include "local/HandlerTouchEntrenamiento.h"
#include "local/PlayerCtrlEntrenamiento.h"
#include "local/SliderPotenciaEntrenamiento.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Slider.h"

namespace {

// The local match: two players on one screen, nothing of its own beyond its classes.
struct ModoLocal : PartesComunes {
    using Controlador = ControladorPartidoEntrenamiento;
    using Guardar = GuardarModoLocal;
    using Potencia = SliderPotenciaEntrenamiento;
    using Cambiar = ButtonCambiarBolaEntrenamiento;
    using Touch = HandlerTouchEntrenamiento;
    using Arco = ArcoEntrenamiento;
    const char* Salir() const { return "SalirDeModoLocal"; }

    // Needs the controller to exist, because the two sides are stored in its `player1` and
    // `player2`. The array keeps the same order, and ConstruirPartido wires its entries to the
    // shared touch handler and slider.
    std::array<PlayerCtrlEntrenamiento*, 2> CrearLados(tg::World& w, Controlador& c) {
        std::array<PlayerCtrlEntrenamiento*, 2> lados{};
        for (int i = 1; i <= 2; ++i) {
            auto& pc = w.CreateObject("Player" + std::to_string(i)).AddComponent<PlayerCtrlEntrenamiento>();
            (i == 1 ? c.player1 : c.player2) = &pc;
            lados[size_t(i - 1)] = &pc;
        }
        return lados;
    }

    // Hides the empty hook of PartesComunes without a virtual function: ConstruirPartido calls it
    // through the concrete type.
    void TrasCableado(Controlador& c, const Mesa&, const PantallaPartido& pantalla) {
        ConstruirConsejos(c.world(), pantalla, c);  // a new player's first match teaches the game
    }
};

void ConstruirEscena(tg::World& w) {
    ModoLocal modo;
    ConstruirPartido(w, modo);
}

}  // namespace

void RegistrarEscenaLocal(tg::World& world) {
    RegistrarPlantillaBola<BolaEntrenamiento>(world, "BolaEntrenamiento");
    world.RegisterScene(kEscenaLocal, "local", ConstruirEscena);
}

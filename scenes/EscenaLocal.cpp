#include "EscenaLocal.h"

#include "CableadoPartido.h"
#include "Mesa.h"
#include "PantallaPartido.h"
#include "audio/AudioSource.h"
#include "match/ArcoEntrenamiento.h"
#include "match/BolaEntrenamiento.h"
#include "match/BolaFutbol.h"
#include "match/ButtonCambiarBolaEntrenamiento.h"
#include "match/ControladorPartidoEntrenamiento.h"
#include "match/GuardarModoLocal.h"
#include "match/HandlerTouchEntrenamiento.h"
#include "match/PlayerCtrlEntrenamiento.h"
#include "match/SliderPotenciaEntrenamiento.h"
#include "render/MeshRenderer.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Slider.h"
#include "ui/Text.h"

using tg::GameObject;

namespace {

void ConstruirEscena(tg::World& w) {
    Mesa mesa = ConstruirMesa(w);
    mesa.futbol->AddComponent<tg::AudioSource>();
    mesa.futbol->AddComponent<BolaFutbol>();

    PantallaPartido pantalla = IniciarPantallaPartido(w);

    GameObject& controlador = w.CreateObject("ControladorPartido");
    auto& audio = controlador.AddComponent<tg::AudioSource>();
    auto& c = controlador.AddComponent<ControladorPartidoEntrenamiento>();
    auto& guardar = controlador.AddComponent<GuardarModoLocal>();

    CompletarPantallaPartido(w, pantalla, c, guardar, "SalirDeModoLocal", LlamadasDe(c));
    auto& potencia =
        AnadirPotenciaYCambio<SliderPotenciaEntrenamiento, ButtonCambiarBolaEntrenamiento>(pantalla);

    // The drag area's handler, the two players, then the wiring of the controller.
    auto* touch = &pantalla.area->AddComponent<HandlerTouchEntrenamiento>();
    touch->ctrlPartido = &c;
    touch->Handler = pantalla.handler;
    touch->PaloTransform = mesa.palo;
    for (int i = 1; i <= 2; ++i) {
        GameObject& p = w.CreateObject("Player" + std::to_string(i));
        auto& pc = p.AddComponent<PlayerCtrlEntrenamiento>();
        pc._HandlerTouch = touch;
        pc.SliderPot = &potencia;
        pc.FlechaBola = mesa.flechaBola;
        pc.IndicadorFutbol = mesa.indicadorFutbol;
        pc.AudioSource1 = &audio;
        (i == 1 ? c.player1 : c.player2) = &pc;
    }

    CablearMesaYPantalla(c, mesa, pantalla, audio);

    // The goals: goal 1 (-x) is player 1's, goal 2 (+x) player 2's.
    auto& arco1 = mesa.redArco1->AddComponent<ArcoEntrenamiento>();
    arco1.ArcoPlayer = c.player1.get();
    auto& arco2 = mesa.redArco2->AddComponent<ArcoEntrenamiento>();
    arco2.ArcoPlayer = c.player2.get();
}

}  // namespace

void RegistrarEscenaLocal(tg::World& world) {
    RegistrarPlantillaBola<BolaEntrenamiento>(world, "BolaEntrenamiento");
    world.RegisterScene(kEscenaLocal, "local", ConstruirEscena);
}

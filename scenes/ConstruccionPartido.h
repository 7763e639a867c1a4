// One builder for every match scene: the table and its football, the match screen, the object
// "ControladorPartido" with its audio, the mode's controller and its saver, the power slider and the
// change-ball button, the drag area's handler, the two sides wired to them, the shared wiring of the
// table and the screen, and the two goals (goal 1 at -x defended by side 1, goal 2 by side 2).
//
// A mode gives its classes and the parts only it has, as members of `Modo`:
//   types Controlador, Guardar, Potencia, Cambiar, Touch, Arco; the exit method's name `Salir()`;
//   TrasMesa(w, mesa), TrasPantalla(w, pantalla): objects of its own, in this order of creation;
//   AntesDelControlador(obj) and TrasControlador(obj): other components of "ControladorPartido";
//   Widgets(w, pantalla, c, guardar): its own widgets;
//   CrearLados(w, c): the two sides' objects and behaviours, set in the controller, returned in order;
//   CablearLado(lado, pantalla): what else a side is given;
//   TrasCableado(c, mesa, pantalla) and TrasArcos(arco1, arco2, mesa): its own wiring.
#pragma once

#include "CableadoPartido.h"
#include "Mesa.h"
#include "PantallaPartido.h"
#include "audio/AudioSource.h"
#include "match/BolaFutbol.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Slider.h"
#include "ui/Text.h"

template <class Modo>
void ConstruirPartido(tg::World& w, Modo& modo) {
    Mesa mesa = ConstruirMesa(w);
    mesa.futbol->AddComponent<tg::AudioSource>();
    mesa.futbol->AddComponent<BolaFutbol>();
    modo.TrasMesa(w, mesa);

    PantallaPartido pantalla = IniciarPantallaPartido(w);
    modo.TrasPantalla(w, pantalla);

    tg::GameObject& controlador = w.CreateObject("ControladorPartido");
    auto& audio = controlador.AddComponent<tg::AudioSource>();
    modo.AntesDelControlador(controlador);
    auto& c = controlador.AddComponent<typename Modo::Controlador>();
    modo.TrasControlador(controlador);
    auto& guardar = controlador.AddComponent<typename Modo::Guardar>();

    CompletarPantallaPartido(w, pantalla, c, guardar, modo.Salir(), LlamadasDe(c));
    auto& potencia = AnadirPotenciaYCambio<typename Modo::Potencia, typename Modo::Cambiar>(pantalla);
    modo.Widgets(w, pantalla, c, guardar);

    // The drag area's handler, the two sides, then the wiring of the controller.
    auto* touch = &pantalla.area->AddComponent<typename Modo::Touch>();
    touch->ctrlPartido = &c;
    touch->Handler = pantalla.handler;
    touch->PaloTransform = mesa.palo;
    for (auto* lado : modo.CrearLados(w, c)) {
        lado->_HandlerTouch = touch;
        lado->SliderPot = &potencia;
        lado->FlechaBola = mesa.flechaBola;
        lado->IndicadorFutbol = mesa.indicadorFutbol;
        lado->AudioSource1 = &audio;
        modo.CablearLado(*lado, pantalla);
    }

    CablearMesaYPantalla(c, mesa, pantalla, audio);
    modo.TrasCableado(c, mesa, pantalla);

    auto& arco1 = mesa.redArco1->AddComponent<typename Modo::Arco>();
    arco1.ArcoPlayer = c.Lado1();
    auto& arco2 = mesa.redArco2->AddComponent<typename Modo::Arco>();
    arco2.ArcoPlayer = c.Lado2();
    modo.TrasArcos(arco1, arco2, mesa);
}

// The parts a mode has none of.
struct PartesComunes {
    void TrasMesa(tg::World&, const Mesa&) {}
    void TrasPantalla(tg::World&, const PantallaPartido&) {}
    void AntesDelControlador(tg::GameObject&) {}
    void TrasControlador(tg::GameObject&) {}
    void Widgets(tg::World&, const PantallaPartido&, tg::Behaviour&, tg::Behaviour&) {}
    template <class Lado>
    void CablearLado(Lado&, const PantallaPartido&) {}
    void TrasCableado(ControladorPartidoBase&, const Mesa&, const PantallaPartido&) {}
    template <class Arco>
    void TrasArcos(Arco&, Arco&, const Mesa&) {}
};

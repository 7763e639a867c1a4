#include "EscenaUnJugador.h"

#include "CableadoPartido.h"
#include "Mesa.h"
#include "MesaParaSimular.h"
#include "PantallaPartido.h"
#include "Traduccion.h"
#include "Widgets.h"
#include "audio/AudioSource.h"
#include "frontend/TextosIdiomas.h"
#include "match/BolaFutbol.h"
#include "render/MeshRenderer.h"
#include "runtime/World.h"
#include "solo/ArcoUnJugador.h"
#include "solo/BolaUnJugador.h"
#include "solo/BotonCambiarBolaUnJugador.h"
#include "solo/CartelPensando.h"
#include "solo/CtrlPartidoUnJugador.h"
#include "solo/GuardarModoUnJugador.h"
#include "solo/HandlerTouchUnJugador.h"
#include "solo/PlayerBot.h"
#include "solo/PlayerCtrlUnJugador.h"
#include "solo/ReferenciaFutbol.h"
#include "solo/SliderPotenciaUnJugador.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

using tg::GameObject;
using tg::Vec3;

namespace {

// Seven spots per layout, all on the computer's half: outside the centre circle (0.9 + a ball radius),
// clear of the cushions and of each other by more than a ball's diameter.
const std::vector<Vec3> kLayouts[3] = {
    {{3.0f, 0, 0.f},
     {2.4f, 0, -0.8f},
     {2.4f, 0, 0.8f},
     {1.6f, 0, -1.6f},
     {1.6f, 0, 1.6f},
     {3.2f, 0, -1.8f},
     {3.2f, 0, 1.8f}},
    {{1.5f, 0, 0.f},
     {2.2f, 0, -1.2f},
     {2.2f, 0, 1.2f},
     {3.0f, 0, -0.5f},
     {3.0f, 0, 0.5f},
     {1.3f, 0, -2.0f},
     {1.3f, 0, 2.0f}},
    {{2.0f, 0, -0.4f},
     {2.0f, 0, 0.4f},
     {2.8f, 0, -1.4f},
     {2.8f, 0, 1.4f},
     {3.4f, 0, 0.f},
     {1.4f, 0, -1.4f},
     {1.4f, 0, 1.4f}},
};

// Where the computer aims and measures from, behind the football as seen from the goal it attacks:
// the aim point one ball diameter back (a ball arriving there meets the football full on), the choice
// point further back, so the ball best lined up behind the football is preferred.
constexpr Vec3 kPuntoFutbol{0.f, 0.f, -0.3f};
constexpr Vec3 kPuntoFutbol2{0.f, 0.f, -1.2f};

void ConstruirEscena(tg::World& w) {
    Mesa mesa = ConstruirMesa(w);
    mesa.futbol->AddComponent<tg::AudioSource>();
    mesa.futbol->AddComponent<BolaFutbol>();

    // The computer's reference frame rides on the football and turns toward goal 1 (-x) before each shot.
    GameObject& referencia = w.CreateObject("ReferenciaFutbol", mesa.futbol);
    referencia.AddComponent<ReferenciaFutbol>().arco = mesa.arco1;
    GameObject& punto = w.CreateObject("PuntoFutbol", &referencia);
    punto.SetLocalPosition(kPuntoFutbol);
    GameObject& punto2 = w.CreateObject("PuntoFutbol2", &referencia);
    punto2.SetLocalPosition(kPuntoFutbol2);

    PantallaPartido pantalla = IniciarPantallaPartido(w);
    cartel_pensando::Construir(w, *pantalla.canvas);  // up while the computer thinks its shot

    GameObject& controlador = w.CreateObject("ControladorPartido");
    auto& audio = controlador.AddComponent<tg::AudioSource>();
    auto& c = controlador.AddComponent<CtrlPartidoUnJugador>();
    auto& guardar = controlador.AddComponent<GuardarModoUnJugador>();

    CompletarPantallaPartido(w, pantalla, c, guardar, "SalirDeModo1Jugador", LlamadasDe(c));
    auto& potencia = AnadirPotenciaYCambio<SliderPotenciaUnJugador, BotonCambiarBolaUnJugador>(pantalla);

    // The 3D overlay: a small badge over the table while the human aims (hidden by every strike).
    tg::Image& hud =
        ui::Panel(w, *pantalla.canvas, "Hud3D",
                  tg::RectTransformDef::At({0.f, 1.f}, {420.f, -40.f}, {150.f, 40.f}), ui::kPanel, 12.f);
    hud.SetRaycastTarget(false);
    // The badge's words follow the interface language.
    Traducido badge = Traducir(hud.gameObject());
    badge.Add(ui::Etiqueta(w, hud.gameObject(), "Hud3DTexto", tg::RectTransformDef::Fill(), "CONTRA LA IA",
                           22.f, ui::kAcento, true));
    Rellenar(badge, TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(),
                                          [&w](std::string_view line) { w.console().Engine(line); }));

    // The drag area's handler, the two sides, then the wiring of the controller.
    auto* touch = &pantalla.area->AddComponent<HandlerTouchUnJugador>();
    touch->ctrlPartido = &c;
    touch->Handler = pantalla.handler;
    touch->PaloTransform = mesa.palo;

    GameObject& humano = w.CreateObject("Player1");
    auto& p1 = humano.AddComponent<PlayerCtrlUnJugador>();
    GameObject& botObj = w.CreateObject("PlayerBot");
    auto& bot = botObj.AddComponent<PlayerBot>();
    bot.NombrePlayer = "Player IA";  // the name the menu gives the computer in the toss
    bot.PuntoFutbol = &punto;
    bot.PuntoFutbol2 = &punto2;
    bot.BolasPosList0 = kLayouts[0];
    bot.BolasPosList1 = kLayouts[1];
    bot.BolasPosList2 = kLayouts[2];
    bot.ConstruirMesa = &ConstruirMesaParaSimular;  // the hard level thinks on a copy of this table
    for (LadoUnJugador* lado : {static_cast<LadoUnJugador*>(&p1), static_cast<LadoUnJugador*>(&bot)}) {
        lado->_HandlerTouch = touch;
        lado->SliderPot = &potencia;
        lado->FlechaBola = mesa.flechaBola;
        lado->IndicadorFutbol = mesa.indicadorFutbol;
        lado->AudioSource1 = &audio;
    }
    c.player1 = &p1;
    c.playerBot = &bot;

    CablearMesaYPantalla(c, mesa, pantalla, audio);
    c.HandlerTouch = pantalla.area;
    c.Hud3D = &hud.gameObject();

    // The goals: goal 1 (-x) is the human's, goal 2 (+x) the computer's; each shows its scorer on the
    // goal sign's text.
    auto& arco1 = mesa.redArco1->AddComponent<ArcoUnJugador>();
    arco1.ArcoPlayer = &p1;
    auto& arco2 = mesa.redArco2->AddComponent<ArcoUnJugador>();
    arco2.ArcoPlayer = &bot;
    for (ArcoUnJugador* a : {&arco1, &arco2}) a->BolasEnMesaTransform = mesa.bolasEnMesa;
}

}  // namespace

const std::vector<tg::Vec3>& LayoutBot(int indice) {
    return kLayouts[indice < 0 || indice > 2 ? 0 : indice];
}

void RegistrarEscenaUnJugador(tg::World& world) {
    RegistrarPlantillaBola<BolaUnJugador>(world, "BolaUnJugador");
    world.RegisterScene(kEscenaUnJugador, "solo", ConstruirEscena);
}

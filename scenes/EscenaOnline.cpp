#include "EscenaOnline.h"

#include "CableadoPartido.h"
#include "Mesa.h"
#include "PantallaPartido.h"
#include "Traduccion.h"
#include "Widgets.h"
#include "audio/AudioSource.h"
#include "frontend/TextosIdiomas.h"
#include "match/BolaFutbol.h"
#include "online/Arco.h"
#include "online/Bola.h"
#include "online/ButtonCambiarBola.h"
#include "online/ControladorPartido.h"
#include "online/CuerposRed.h"
#include "online/EnlaceRed.h"
#include "online/GuardarModoOnline.h"
#include "online/HandlerTouch.h"
#include "online/IdentidadesRed.h"
#include "online/PlayerCtrl.h"
#include "online/SliderPotencia.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

using tg::GameObject;
using tg::RectTransformDef;

namespace {

void ConstruirEscena(tg::World& w) {
    Mesa mesa = ConstruirMesa(w);
    mesa.futbol->AddComponent<tg::AudioSource>();
    mesa.futbol->AddComponent<BolaFutbol>();

    PantallaPartido pantalla = IniciarPantallaPartido(w);

    GameObject& controlador = w.CreateObject("ControladorPartido");
    auto& audio = controlador.AddComponent<tg::AudioSource>();
    controlador.AddComponent<EnlaceRed>();
    auto& c = controlador.AddComponent<ControladorPartido>();
    controlador.AddComponent<CuerposRed>();
    auto& guardar = controlador.AddComponent<GuardarModoOnline>();

    CompletarPantallaPartido(w, pantalla, c, guardar, "AbandonarPartidaOnline", LlamadasDe(c));
    auto& potencia = AnadirPotenciaYCambio<SliderPotencia, ButtonCambiarBola>(pantalla);

    // The placement prompt over the table, and the 3D overlay (hidden by every strike).
    tg::Text& prompt = ui::Etiqueta(w, *pantalla.canvas, "ColocaJugadorText",
                                    RectTransformDef::At({0.5f, 1.f}, {0.f, -110.f}, {700.f, 44.f}), "", 30.f,
                                    ui::kAcento, true);
    tg::Image& hud =
        ui::Panel(w, *pantalla.canvas, "Hud3D",
                  RectTransformDef::At({0.f, 1.f}, {420.f, -40.f}, {150.f, 40.f}), ui::kPanel, 12.f);
    hud.SetRaycastTarget(false);
    ui::Etiqueta(w, hud.gameObject(), "Hud3DTexto", RectTransformDef::Fill(), "ONLINE", 22.f, ui::kAcento,
                 true);

    // The save button sits in the leave menu: the online match has none beside the shot controls.
    ui::Boton(w, *pantalla.pausa, "GuardarOnlineBtn",
              RectTransformDef::At({0.5f, 0.5f}, {0.f, 62.f}, {300.f, 56.f}), ui::kBotonOscuro, "icon_save",
              "Save", &guardar, "GuardarDatos");

    // The notice while the other member is away; after the grace period, take the win or leave.
    tg::Image& aviso = ui::Panel(w, *pantalla.canvas, "AvisoEspera",
                                 RectTransformDef::At({0.5f, 0.5f}, {0.f, -20.f}, {640.f, 220.f}),
                                 {0.05f, 0.08f, 0.11f, 0.95f}, 24.f);
    tg::Text& avisoTexto = ui::Etiqueta(w, aviso.gameObject(), "AvisoEsperaTexto",
                                        RectTransformDef::At({0.5f, 1.f}, {0.f, -55.f}, {600.f, 60.f}), "",
                                        32.f, ui::kBlanco, true);
    tg::Text& avisoCuenta = ui::Etiqueta(w, aviso.gameObject(), "AvisoEsperaCuenta",
                                         RectTransformDef::At({0.5f, 1.f}, {0.f, -110.f}, {600.f, 44.f}), "",
                                         30.f, ui::kAcento, true);
    avisoCuenta.gameObject().SetActive(false);
    GameObject& botones = ui::Nodo(w, aviso.gameObject(), "AvisoEsperaBotones",
                                   RectTransformDef::At({0.5f, 0.f}, {0.f, 60.f}, {600.f, 70.f}));
    ui::Boton(w, botones, "TomarVictoriaBtn",
              RectTransformDef::At({0.5f, 0.5f}, {-150.f, 0.f}, {270.f, 60.f}), ui::kBoton, "icon_trophy",
              "Take the win", &c, "TomarVictoria");
    ui::Boton(w, botones, "VolverMenuBtn", RectTransformDef::At({0.5f, 0.5f}, {150.f, 0.f}, {270.f, 60.f}),
              {0.7f, 0.2f, 0.2f, 1.f}, "icon_home", "Menu", &c, "InvokeLoadScene");
    botones.SetActive(false);
    // This client's own line dropped: the notice while it comes back, in the interface language.
    GameObject& reconexion = ui::Nodo(w, aviso.gameObject(), "AvisoReconexion",
                                      RectTransformDef::At({0.5f, 1.f}, {0.f, -55.f}, {600.f, 60.f}));
    Traducido tr = Traducir(reconexion);
    tr.Add(ui::Etiqueta(w, reconexion, "AvisoReconexionTexto", RectTransformDef::Fill(), "", 32.f,
                        ui::kBlanco, true));
    Rellenar(tr, TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(),
                                       [&w](std::string_view line) { w.console().Engine(line); }));
    reconexion.SetActive(false);
    aviso.gameObject().SetActive(false);

    // The drag area's handler, the two sides, then the wiring of the controller.
    auto* touch = &pantalla.area->AddComponent<HandlerTouch>();
    touch->ctrlPartido = &c;
    touch->Handler = pantalla.handler;
    touch->PaloTransform = mesa.palo;
    for (int i = 1; i <= 2; ++i) {
        GameObject& p = w.CreateObject("Player" + std::to_string(i));
        auto& pc = p.AddComponent<PlayerCtrl>();
        pc.BolaPrefab = red::kPlantillaBola;
        pc._HandlerTouch = touch;
        pc.SliderPot = &potencia;
        pc.FlechaBola = mesa.flechaBola;
        pc.IndicadorFutbol = mesa.indicadorFutbol;
        pc.AudioSource1 = &audio;
        pc.PosicionarBolaBttn = &pantalla.colocar->gameObject();
        (i == 1 ? c.player1 : c.player2) = &pc;
    }

    CablearMesaYPantalla(c, mesa, pantalla, audio);
    c.BotonGuardar = {};
    c.CalificanosCartel = {};  // the online match shows no rate-us sign at the end
    c.HandlerTouch = pantalla.area;
    c.SliderEfectoBola = pantalla.efectoBola;
    c.Hud3D = &hud.gameObject();
    c.ColocaJugadorText = &prompt;
    c.AvisoEspera = &aviso.gameObject();
    c.AvisoEsperaText = &avisoTexto;
    c.AvisoEsperaCuenta = &avisoCuenta;
    c.AvisoEsperaBotones = &botones;
    c.AvisoReconexion = &reconexion;

    // The goals: goal 1 (-x) is side 1's, goal 2 (+x) side 2's.
    auto& arco1 = mesa.redArco1->AddComponent<Arco>();
    arco1.ArcoPlayer = c.player1.get();
    auto& arco2 = mesa.redArco2->AddComponent<Arco>();
    arco2.ArcoPlayer = c.player2.get();
}

}  // namespace

void RegistrarEscenaOnline(tg::World& world) {
    RegistrarPlantillaBola<Bola>(world, red::kPlantillaBola);
    world.RegisterScene(kEscenaOnline, "online", ConstruirEscena);
}

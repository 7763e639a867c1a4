#include "EscenaOnline.h"

#include <array>

#include "ConstruccionPartido.h"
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
#include "online/Revancha.h"
#include "online/SliderPotencia.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

using tg::GameObject;
using tg::RectTransformDef;

namespace {

// The rematch on the final board, beside its menu button (moved to the left for it): the button, then
// in its place the wait for the rival or the notice that the rival left, in the interface language.
// The board grows a little so that the two buttons stay clear of the goal counts, with the rival's ask
// under them.
void ConstruirRevancha(tg::World& w, GameObject& finalBoard, Revancha& revancha) {
    if (auto* rect = finalBoard.GetComponent<tg::RectTransform>()) rect->SetSizeDelta({720.f, 500.f});
    if (GameObject* salir = finalBoard.FindDescendant("SalirFinalBtn"))
        if (auto* rect = salir->GetComponent<tg::RectTransform>()) rect->SetAnchoredPosition({-130.f, 70.f});
    const RectTransformDef sitio = RectTransformDef::At({0.5f, 0.f}, {130.f, 70.f}, {240.f, 60.f});
    GameObject& panel = ui::Nodo(w, finalBoard, "Revancha", RectTransformDef::Fill());
    Traducido tr = Traducir(panel);
    tg::Button& boton = ui::Boton(w, panel, "RevanchaBtn", sitio, ui::kAcento, "icon_play", "Revancha",
                                  &revancha, "PedirRevancha");
    if (GameObject* texto = boton.gameObject().FindDescendant("RevanchaBtnTexto"))
        if (auto* t = texto->GetComponent<tg::Text>()) tr.Add(*t);
    tg::Text& espera = tr.Add(ui::Etiqueta(w, panel, "RevanchaEsperaTexto",
                                           RectTransformDef::At({0.5f, 0.f}, {140.f, 70.f}, {250.f, 60.f}),
                                           "Esperando al rival…", 26.f, ui::kAcento, true));
    tg::Text& seFue = tr.Add(ui::Etiqueta(
        w, panel, "RevanchaRivalSeFueTexto", RectTransformDef::At({0.5f, 0.f}, {140.f, 70.f}, {250.f, 60.f}),
        "Tu rival se fue: no hay revancha", 24.f, {1.f, 0.45f, 0.4f, 1.f}, true));
    // Under the button, while the rival who asked first waits for this player's press.
    tg::Text& pide = tr.Add(ui::Etiqueta(w, panel, "RevanchaRivalPideTexto",
                                         RectTransformDef::At({0.5f, 0.f}, {130.f, 24.f}, {300.f, 30.f}),
                                         "Tu rival quiere la revancha", 20.f, ui::kAcento, true));
    Rellenar(tr, TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(),
                                       [&w](std::string_view line) { w.console().Engine(line); }));
    // Long words in some languages shrink to the place of the button rather than run into the menu's.
    espera.SetBestFit(true, 14.f, 26.f);
    seFue.SetBestFit(true, 14.f, 24.f);
    pide.SetBestFit(true, 12.f, 20.f);
    revancha.Boton = &boton.gameObject();
    revancha.Espera = &espera.gameObject();
    revancha.RivalSeFue = &seFue.gameObject();
    revancha.RivalPide = &pide.gameObject();
    boton.gameObject().SetActive(false);
    espera.gameObject().SetActive(false);
    seFue.gameObject().SetActive(false);
    pide.gameObject().SetActive(false);
}

// The online match: the link to the room and the body stream on the controller's object, the
// placement prompt, the 3D badge, the save button in the leave menu, the notice while the other member
// is away, and two networked sides.
struct ModoOnline : PartesComunes {
    using Controlador = ControladorPartido;
    using Guardar = GuardarModoOnline;
    using Potencia = SliderPotencia;
    using Cambiar = ButtonCambiarBola;
    using Touch = HandlerTouch;
    using Arco = ::Arco;
    const char* Salir() const { return "AbandonarPartidaOnline"; }

    tg::Text* prompt = nullptr;
    tg::Image* hud = nullptr;
    tg::Image* aviso = nullptr;
    tg::Text* avisoTexto = nullptr;
    tg::Text* avisoCuenta = nullptr;
    GameObject* botones = nullptr;
    GameObject* reconexion = nullptr;

    Revancha* revancha = nullptr;

    void AntesDelControlador(GameObject& o) { o.AddComponent<EnlaceRed>(); }
    void TrasControlador(GameObject& o) {
        o.AddComponent<CuerposRed>();
        revancha = &o.AddComponent<Revancha>();
    }

    void Widgets(tg::World& w, const PantallaPartido& pantalla, Controlador& c, Guardar& guardar) {
        // The placement prompt over the table, and the 3D overlay (hidden by every strike).
        prompt = &ui::Etiqueta(w, *pantalla.canvas, "ColocaJugadorText",
                               RectTransformDef::At({0.5f, 1.f}, {0.f, -110.f}, {700.f, 44.f}), "", 30.f,
                               ui::kAcento, true);
        hud = &ui::Panel(w, *pantalla.canvas, "Hud3D",
                         RectTransformDef::At({0.f, 1.f}, {420.f, -40.f}, {150.f, 40.f}), ui::kPanel, 12.f);
        hud->SetRaycastTarget(false);
        ui::Etiqueta(w, hud->gameObject(), "Hud3DTexto", RectTransformDef::Fill(), "ONLINE", 22.f,
                     ui::kAcento, true);

        // The save button sits in the leave menu: the online match has none beside the shot controls.
        ui::Boton(w, *pantalla.pausa, "GuardarOnlineBtn",
                  RectTransformDef::At({0.5f, 0.5f}, {0.f, 62.f}, {300.f, 56.f}), ui::kBotonOscuro,
                  "icon_save", "Save", &guardar, "GuardarDatos");

        // The notice while the other member is away; after the grace period, take the win or leave.
        aviso = &ui::Panel(w, *pantalla.canvas, "AvisoEspera",
                           RectTransformDef::At({0.5f, 0.5f}, {0.f, -20.f}, {640.f, 220.f}),
                           {0.05f, 0.08f, 0.11f, 0.95f}, 24.f);
        avisoTexto = &ui::Etiqueta(w, aviso->gameObject(), "AvisoEsperaTexto",
                                   RectTransformDef::At({0.5f, 1.f}, {0.f, -55.f}, {600.f, 60.f}), "", 32.f,
                                   ui::kBlanco, true);
        avisoCuenta = &ui::Etiqueta(w, aviso->gameObject(), "AvisoEsperaCuenta",
                                    RectTransformDef::At({0.5f, 1.f}, {0.f, -110.f}, {600.f, 44.f}), "", 30.f,
                                    ui::kAcento, true);
        avisoCuenta->gameObject().SetActive(false);
        botones = &ui::Nodo(w, aviso->gameObject(), "AvisoEsperaBotones",
                            RectTransformDef::At({0.5f, 0.f}, {0.f, 60.f}, {600.f, 70.f}));
        ui::Boton(w, *botones, "TomarVictoriaBtn",
                  RectTransformDef::At({0.5f, 0.5f}, {-150.f, 0.f}, {270.f, 60.f}), ui::kBoton, "icon_trophy",
                  "Take the win", &c, "TomarVictoria");
        ui::Boton(w, *botones, "VolverMenuBtn",
                  RectTransformDef::At({0.5f, 0.5f}, {150.f, 0.f}, {270.f, 60.f}), {0.7f, 0.2f, 0.2f, 1.f},
                  "icon_home", "Menu", &c, "InvokeLoadScene");
        botones->SetActive(false);
        // This client's own line dropped: the notice while it comes back, in the interface language.
        reconexion = &ui::Nodo(w, aviso->gameObject(), "AvisoReconexion",
                               RectTransformDef::At({0.5f, 1.f}, {0.f, -55.f}, {600.f, 60.f}));
        Traducido tr = Traducir(*reconexion);
        tr.Add(ui::Etiqueta(w, *reconexion, "AvisoReconexionTexto", RectTransformDef::Fill(), "", 32.f,
                            ui::kBlanco, true));
        Rellenar(tr, TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(),
                                           [&w](std::string_view line) { w.console().Engine(line); }));
        reconexion->SetActive(false);
        aviso->gameObject().SetActive(false);
    }

    std::array<PlayerCtrl*, 2> CrearLados(tg::World& w, Controlador& c) {
        std::array<PlayerCtrl*, 2> lados{};
        for (int i = 1; i <= 2; ++i) {
            auto& pc = w.CreateObject("Player" + std::to_string(i)).AddComponent<PlayerCtrl>();
            pc.BolaPrefab = red::kPlantillaBola;
            (i == 1 ? c.player1 : c.player2) = &pc;
            lados[size_t(i - 1)] = &pc;
        }
        return lados;
    }

    void CablearLado(PlayerCtrl& lado, const PantallaPartido& pantalla) {
        lado.PosicionarBolaBttn = &pantalla.colocar->gameObject();
    }

    void TrasCableado(Controlador& c, const Mesa&, const PantallaPartido& pantalla) {
        c.BotonGuardar = {};
        c.CalificanosCartel = {};  // the online match shows no rate-us sign at the end
        c.HandlerTouch = pantalla.area;
        c.SliderEfectoBola = pantalla.efectoBola;
        c.Hud3D = &hud->gameObject();
        c.ColocaJugadorText = prompt;
        c.AvisoEspera = &aviso->gameObject();
        c.AvisoEsperaText = avisoTexto;
        c.AvisoEsperaCuenta = avisoCuenta;
        c.AvisoEsperaBotones = botones;
        c.AvisoReconexion = reconexion;
        if (c.FinalPartidoCartel) ConstruirRevancha(c.world(), *c.FinalPartidoCartel, *revancha);
    }
};

void ConstruirEscena(tg::World& w) {
    ModoOnline modo;
    ConstruirPartido(w, modo);
}

}  // namespace

// Registers the ball template under the key the players use, then the scene. ConstruirEscena is
// passed as a function and not called here, so no scene object is created by this function itself.
void RegistrarEscenaOnline(tg::World& world) {
    RegistrarPlantillaBola<Bola>(world, red::kPlantillaBola);
    world.RegisterScene(kEscenaOnline, "online", ConstruirEscena);
}

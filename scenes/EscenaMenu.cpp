/*
 * Builds the menu scene's object tree and hands its parts to the menu controller. ConstruirEscena
 * creates the controller first, since buttons bind to it, then runs the panel builders; these hang
 * their objects on one canvas and append their translated labels to a common list. Once the panels
 * exist, the opening buttons are wired, the labels are filled and the objects the controller works
 * with are stored in its fields. The panels other than the main one start inactive. The entries of
 * the room and member lists are registered apart, as templates.
 */
#include "EscenaMenu.h"

#include <string>
#include <vector>

#include "Estadio.h"
#include "PlantillaControladorJuego.h"
#include "Traduccion.h"
#include "Widgets.h"
#include "app/Services.h"
#include "frontend/AnimacionAlpha.h"
#include "frontend/CtrlMenuPrincipal.h"
#include "frontend/CtrlOpciones.h"
#include "frontend/CuentaEspera.h"
#include "frontend/CuentaSorteo.h"
#include "frontend/DisposicionVertical.h"
#include "frontend/EfectoGirar.h"
#include "frontend/IdiomaManager.h"
#include "frontend/Idiomas.h"
#include "frontend/MonedaSorteo.h"
#include "frontend/TextosIdiomas.h"
#include "lobby/BotonSala.h"
#include "lobby/NetManager.h"
#include "prefs/Settings.h"
#include "protocol/InviteCode.h"
#include "runtime/World.h"
#include "settings/RegistroCargado.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"

using tg::GameObject;
using tg::RectTransformDef;
using tg::Vec2;

namespace {

// The menu's colours.
constexpr tg::Color kTarjeta{0.05f, 0.09f, 0.13f, 0.86f};
// Partly transparent, so the card behind still tints the box. It backs the stepper values, the
// computer's fixed name, the member entries and the tick boxes of the options.
constexpr tg::Color kCaja{0.02f, 0.04f, 0.07f, 0.7f};
constexpr tg::Color kFlecha{0.16f, 0.26f, 0.36f, 1.f};
constexpr tg::Color kAzul{0.13f, 0.4f, 0.82f, 1.f};
constexpr tg::Color kNaranja{0.93f, 0.52f, 0.1f, 1.f};
constexpr tg::Color kSuave{0.78f, 0.84f, 0.9f, 1.f};
constexpr tg::Color kVelo{0.f, 0.f, 0.f, 0.62f};
constexpr tg::Color kMorado{0.5f, 0.25f, 0.78f, 1.f};
constexpr tg::Color kVerde{0.45f, 0.92f, 0.5f, 1.f};
constexpr tg::Color kFondoAviso{0.16f, 0.05f, 0.07f, 0.94f};
constexpr tg::Color kTextoAviso{1.f, 0.62f, 0.56f, 1.f};

// The notices of the online panels, each a label named after what happened (NetManager shows one).
constexpr const char* kAvisosOnline[] = {"AvisoConectando", "AvisoSinServidor", "AvisoVersion",
                                         "AvisoServidorLleno", "AvisoConexionPerdida"};
constexpr const char* kAvisosLobby[] = {"AvisoNombreOcupado",   "AvisoNombreNoValido", "AvisoSalaNoExiste",
                                        "AvisoSalaLlena",       "AvisoSalaCerrada",    "AvisoSalaSinSitio",
                                        "AvisoDemasiadasSalas", "AvisoSalaError",      "AvisoCodigoNoValido"};
// These names come from NetManager's own constants, so the labels built here and the code that
// picks one share a single spelling.
constexpr const char* kAvisosSala[] = {NetManager::kAvisoSorteoCancelado, NetManager::kAvisoCodigoCopiado,
                                       NetManager::kAvisoRivalEncontrado};

// Creates a label placed from its parent's centre, with no text, and registers it in `tr`. The
// words arrive when ConstruirEscena runs Rellenar over the collected lists, so a label that must
// be translated has to go through `tr`; one made with ui::Etiqueta alone keeps the text its maker
// gives it.
tg::Text& Etiqueta(tg::World& w, GameObject& parent, Traducido& tr, const std::string& name, Vec2 pos,
                   Vec2 size, float fontSize, tg::Color color = ui::kBlanco, bool bold = false) {
    return tr.Add(ui::Etiqueta(w, parent, name, RectTransformDef::At({0.5f, 0.5f}, pos, size), "", fontSize,
                               color, bold));
}

// Every button of the menu clicks.
tg::Button& Sonoro(tg::Button& b, CtrlMenuPrincipal& menu) {
    // Inserted at the front, so the sound comes before whatever was bound earlier, such as the
    // method ui::Boton was given. Handlers pushed later, for example by Cerrar or Abrir, also run
    // after it. The reference is tested at the click, so a controller that is gone is skipped.
    b.onClick.insert(b.onClick.begin(), [m = tg::Ref<CtrlMenuPrincipal>(&menu)] {
        if (m) m->SonidoBoton();
    });
    return b;
}

tg::Button& Boton(tg::World& w, GameObject& parent, CtrlMenuPrincipal& menu, const std::string& name,
                  const RectTransformDef& rect, tg::Color color, const std::string& icon,
                  const char* method) {
    // A null `method` means that the caller attaches the action afterwards, with Abrir, Cerrar or
    // a handler of its own; it is replaced here before being passed on.
    tg::Button& b = ui::Boton(w, parent, name, rect, color, icon, "", &menu, method ? method : "");
    return Sonoro(b, menu);
}

// A panel's way back, in its top-left corner; Escape clicks it.
void BotonAtras(tg::World& w, GameObject& panel, CtrlMenuPrincipal& menu, const std::string& name,
                const char* method) {
    Boton(w, panel, menu, name, RectTransformDef::At({0.f, 1.f}, {74.f, -56.f}, {100.f, 74.f}),
          ui::kBotonOscuro, "icon_back", method)
        .SetGoesBack(true);
}

// A small square button showing a chevron: "‹" steps back, "›" steps forward.
tg::Button& Flecha(tg::World& w, GameObject& parent, CtrlMenuPrincipal& menu, const std::string& name,
                   Vec2 pos, Vec2 size, bool siguiente, const char* method) {
    // No icon and no text go to ui::Boton: the chevron is a child label of its own. Its font size
    // is 1.1 times the button's height, so an arrow 72 high gets a glyph of size 79.2, and the
    // label sits 4 units above the centre.
    tg::Button& b = ui::Boton(w, parent, name, RectTransformDef::At({0.5f, 0.5f}, pos, size), kFlecha, "", "",
                              &menu, method);
    ui::Etiqueta(w, b.gameObject(), name + "Chevron", RectTransformDef::At({0.5f, 0.5f}, {0.f, 4.f}, size),
                 siguiente ? "›" : "‹", size.y * 1.1f, ui::kBlanco, true);
    return Sonoro(b, menu);
}

// A button with an icon and a translated label.
tg::Button& BotonConTexto(tg::World& w, GameObject& parent, CtrlMenuPrincipal& menu, Traducido& tr,
                          const std::string& name, const RectTransformDef& rect, tg::Color color,
                          const std::string& icon, const char* method) {
    tg::Button& b = ui::Boton(w, parent, name, rect, color, icon, " ", &menu, method ? method : "");
    // The label is found by its name, the button's own plus "Texto", and handed to `tr`; the blank
    // text above stands there until Rellenar runs. Callers that must shift the label, such as the
    // language button and the option switches, look up the same child, so the naming rule has to
    // hold for them too.
    if (GameObject* label = b.gameObject().FindChild(name + "Texto"))
        tr.Add(*label->GetComponent<tg::Text>());
    return Sonoro(b, menu);
}

GameObject& Tarjeta(tg::World& w, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
    return ui::Panel(w, parent, name, RectTransformDef::At({0.5f, 0.5f}, pos, size), kTarjeta, 26.f)
        .gameObject();
}

// A full-screen veil that takes every touch under a dialog, with the dialog's card on it.
GameObject& Dialogo(tg::World& w, GameObject& canvas, const std::string& name, Vec2 size, GameObject** card) {
    // The veil is the root and the card its child. Callers get the veil back and switch that on
    // and off, which takes the card with it; the card comes out through `card` for them to fill.
    GameObject& velo = ui::Panel(w, canvas, name, RectTransformDef::Fill(), kVelo).gameObject();
    *card = &ui::Panel(w, velo, name + "Tarjeta", RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, size),
                       {0.06f, 0.1f, 0.15f, 0.98f}, 28.f)
                 .gameObject();
    return velo;
}

// A hidden notice card: one translated label per notice, of which the lobby manager shows one.
template <size_t N>
void Avisos(tg::World& w, GameObject& parent, Traducido& tr, const char* name, Vec2 pos, Vec2 size,
            const char* const (&avisos)[N]) {
    // The card and its labels are separate objects that both start hidden, so showing a notice
    // takes two steps: one label on, then the card. The labels fill the same area of the card, so
    // two active at once would be drawn over each other.
    GameObject& card =
        ui::Panel(w, parent, name, RectTransformDef::At({0.5f, 0.5f}, pos, size), kFondoAviso, 18.f)
            .gameObject();
    for (const char* aviso : avisos) {
        // Connecting and a copied code are news, not failures.
        const std::string_view nombre = aviso;
        // `nombre` is a string_view so that == compares characters; between two plain char
        // pointers it would compare addresses.
        const bool noticia = nombre == "AvisoConectando" || nombre == NetManager::kAvisoCodigoCopiado ||
                             nombre == NetManager::kAvisoRivalEncontrado;
        const tg::Color color = noticia ? ui::kBlanco : kTextoAviso;
        tg::Text& t =
            tr.Add(ui::Etiqueta(w, card, aviso, RectTransformDef::Fill(8.f), "", 26.f, color, true));
        t.gameObject().SetActive(false);
    }
    card.SetActive(false);
}

// ------------------------------------------------------------------ main panel

struct Principal {
    // Borrowed pointers to objects that live in the scene. ConstruirEscena reads them once the
    // other panels exist, to connect the opening buttons and to fill the controller's fields;
    // nothing here is to be deleted.
    GameObject* panel = nullptr;
    tg::Button* salir = nullptr;      // the desktop's quit, which asks first
    tg::Button* opciones = nullptr;   // the gear
    tg::Button* comoJugar = nullptr;  // the guide to the rules and controls
    GameObject* cargarLocal = nullptr;
    GameObject* cargarUnJugador = nullptr;
    tg::Button* idioma = nullptr;
    tg::Button* redes = nullptr;
    tg::Image* bandera = nullptr;
};

// One of the three big mode buttons: the icon (twice for two players), the mode's name and a line under
// it.
void BotonModo(tg::World& w, GameObject& parent, CtrlMenuPrincipal& menu, Traducido& tr,
               const std::string& name, float x, tg::Color color, int jugadores, const char* method,
               const char* icono = "icon_user") {
    // The height on the panel is fixed at -62, so the mode buttons form one row and `x` alone
    // tells them apart.
    GameObject& o = ui::Nodo(w, parent, name, RectTransformDef::At({0.5f, 0.5f}, {x, -62.f}, {390.f, 170.f}));
    o.AddComponent<tg::Image>(tg::ImageDef{.color = color, .cornerRadius = 34.f});
    tg::Button& b = o.AddComponent<tg::Button>();
    // Counts down so that icon 0 is created last and drawn over the other. For two players, icon 1
    // goes to x = 86 + 20 = 106 at 0.6 opacity, then icon 0 to 86 - 16 = 70 at full opacity; a
    // single icon stays at 86. The icons take no touch, which leaves the press to the button under
    // them.
    for (int i = jugadores - 1; i >= 0; --i) {
        const float dx = jugadores == 1 ? 0.f : (i == 0 ? -16.f : 20.f);
        ui::Panel(w, o, name + "Icono" + std::to_string(i),
                  RectTransformDef::At({0.f, 0.5f}, {86.f + dx, 4.f}, {84.f, 84.f}),
                  {1.f, 1.f, 1.f, i == 0 ? 1.f : 0.6f}, 0.f, icono)
            .SetRaycastTarget(false);
    }
    Etiqueta(w, o, tr, name + "Texto", {64.f, 24.f}, {230.f, 72.f}, 46.f, ui::kBlanco, true);
    Etiqueta(w, o, tr, name + "Detalle", {64.f, -38.f}, {230.f, 46.f}, 26.f, {1.f, 1.f, 1.f, 0.86f});
    // The method is bound first and the sound second, yet the sound still plays first, because
    // Sonoro inserts at the front of the list.
    b.AddClickCall(menu, method);
    Sonoro(b, menu);
}

// Leaves its panel active, unlike the other panel builders, so this is the panel the menu opens
// on. Buttons that open a dialog get a null method here: the dialogs are built later, and
// ConstruirEscena connects them through the returned pointers.
Principal PanelPrincipal(tg::World& w, GameObject& canvas, CtrlMenuPrincipal& menu,
                         std::vector<Traducido>& paneles) {
    Principal p;
    p.panel = &ui::Nodo(w, canvas, "MenuPrincipal", RectTransformDef::Fill());
    GameObject& panel = *p.panel;
    Traducido tr = Traducir(panel);

    ui::Panel(w, panel, "Logo", RectTransformDef::At({0.5f, 0.5f}, {0.f, 238.f}, {150.f, 150.f}), ui::kBlanco,
              0.f, "logo")
        .SetRaycastTarget(false);
    // The title goes straight to ui::Etiqueta and not through `tr`, so it reads the same in each
    // language.
    ui::Etiqueta(w, panel, "Titulo", RectTransformDef::At({0.5f, 0.5f}, {0.f, 128.f}, {640.f, 92.f}),
                 "TacoGol", 86.f, ui::kAcento, true);
    Etiqueta(w, panel, tr, "Lema", {0.f, 64.f}, {860.f, 56.f}, 32.f, kSuave);

    // Three columns 410 apart with buttons 390 wide, which leaves 20 between them. The number
    // after the colour is how many player icons to draw; the online button replaces the player
    // icon with a globe.
    BotonModo(w, panel, menu, tr, "UnJugadorBtn", -410.f, ui::kBoton, 1, "AbrirMenuModoUnJugador");
    BotonModo(w, panel, menu, tr, "LocalBtn", 0.f, kAzul, 2, "AbrirMenuModoLocal");
    BotonModo(w, panel, menu, tr, "OnlineBtn", 410.f, kMorado, 1, "EntrarLobby", "icon_globe");
    // The two resume buttons stand under their own modes, at x = -410 and x = 0. The online column
    // has none: its place at y = -200 holds the connection messages. The objects are returned, and
    // not the buttons, because the controller is given them as whole objects.
    p.cargarUnJugador = &BotonConTexto(w, panel, menu, tr, "CargarModoUnJugadorBtn",
                                       RectTransformDef::At({0.5f, 0.5f}, {-410.f, -200.f}, {340.f, 62.f}),
                                       kNaranja, "icon_refresh", "CargarModoUnJugador")
                             .gameObject();
    p.cargarLocal = &BotonConTexto(w, panel, menu, tr, "CargarModoLocalBtn",
                                   RectTransformDef::At({0.5f, 0.5f}, {0.f, -200.f}, {340.f, 62.f}), kNaranja,
                                   "icon_refresh", "CargarModoLocal")
                         .gameObject();
    // Under the online button: the service's "connected" line, and in its place the notice of a
    // connection that is being made, failed or was lost.
    ui::Etiqueta(w, panel, "MensajeDeConexion",
                 RectTransformDef::At({0.5f, 0.5f}, {410.f, -200.f}, {380.f, 44.f}), "", 26.f, kVerde, true);
    Avisos(w, panel, tr, NetManager::kAvisoOnline, {410.f, -200.f}, {390.f, 66.f}, kAvisosOnline);

    // Bottom bar: the language (with the current flag) on the left, the outside links on the right.
    p.idioma = &BotonConTexto(w, panel, menu, tr, "IdiomaBtn",
                              RectTransformDef::At({0.f, 0.f}, {150.f, 54.f}, {250.f, 64.f}),
                              ui::kBotonOscuro, "", nullptr);
    // The picture set here is a first value. The image is handed to the controller as
    // `BanderaIdioma`, so that the flag can follow the language in use.
    p.bandera =
        &ui::Panel(w, p.idioma->gameObject(), "IdiomaBandera",
                   RectTransformDef::At({0.f, 0.5f}, {44.f, 0.f}, {54.f, 36.f}), ui::kBlanco, 4.f, "flag_es");
    p.bandera->SetRaycastTarget(false);
    if (GameObject* l = p.idioma->gameObject().FindChild("IdiomaBtnTexto"))
        if (auto* rt = l->GetComponent<tg::RectTransform>()) {
            // The flag takes the left end of the button, so the label moves 42 to the right and
            // gives up 96 of its width; a long language word would otherwise run under the flag.
            rt->SetAnchoredPosition({42.f, 0.f});
            rt->SetSizeDelta({-96.f, -8.f});
        }
    BotonConTexto(w, panel, menu, tr, "PrivacidadBtn",
                  RectTransformDef::At({1.f, 0.f}, {-560.f, 54.f}, {200.f, 60.f}), ui::kBotonOscuro,
                  "icon_info", "AbrirPoliticasDePrivacidad");
    BotonConTexto(w, panel, menu, tr, "WebBtn",
                  RectTransformDef::At({1.f, 0.f}, {-345.f, 54.f}, {200.f, 60.f}), ui::kBotonOscuro,
                  "icon_globe", "AbrirPaginaWeb");
    // Unlike the two link buttons before it, this one has no controller method: it opens the panel
    // of links, which does not exist yet at this point.
    p.redes = &BotonConTexto(w, panel, menu, tr, "RedesBtn",
                             RectTransformDef::At({1.f, 0.f}, {-130.f, 54.f}, {200.f, 60.f}),
                             ui::kBotonOscuro, "icon_share", nullptr);
    // Top corners: the options (a gear) on the left, quitting the game on the right. Escape on the main
    // panel clicks the quit button, which only asks.
    p.opciones =
        &Boton(w, panel, menu, "OpcionesBtn", RectTransformDef::At({0.f, 1.f}, {60.f, -56.f}, {76.f, 76.f}),
               ui::kBotonOscuro, "icon_settings", nullptr);
    p.comoJugar = &BotonConTexto(w, panel, menu, tr, "ComoJugarBtn",
                                 RectTransformDef::At({0.f, 1.f}, {232.f, -56.f}, {240.f, 64.f}),
                                 ui::kBotonOscuro, "icon_info", nullptr);
    p.salir = &Boton(w, panel, menu, "SalirJuegoBtn",
                     RectTransformDef::At({1.f, 1.f}, {-60.f, -56.f}, {76.f, 76.f}), {0.7f, 0.2f, 0.2f, 1.f},
                     "icon_close", nullptr);
    p.salir->SetGoesBack(true);
    // Appended last, because push_back stores a copy of `tr`: labels have to be registered before
    // this line. The other panel builders keep the same order.
    paneles.push_back(tr);
    return p;
}

// ------------------------------------------------------------------ set-up panels

// Player j's colour swatch ("ColorBolasP1", "ColorBolasP2"), `lado` reference units wide. Player 2's has
// the band of a striped ball, shown while both players share a colour.
GameObject& Muestra(tg::World& w, GameObject& parent, int j, Vec2 pos, float lado) {
    // The name carries the player's number but not the panel. The two set-up panels and the room
    // each hold a "ColorBolasP1" and a "ColorBolasP2", so a search by name has to start from the
    // right panel to find the right swatch.
    tg::Image& bola =
        ui::Panel(w, parent, "ColorBolasP" + std::to_string(j),
                  RectTransformDef::At({0.5f, 0.5f}, pos, {lado, lado}), ui::kBlanco, 0.f, "ball_solid");
    bola.SetRaycastTarget(false);
    if (j == 2) {
        // Sized from `lado`, so the band keeps its proportions on swatches of different sizes: for
        // 132 it is about 120 wide and 50 high, with corners of 14. As a child of the ball it is
        // hidden and shown with it.
        tg::Image& banda =
            ui::Panel(w, bola.gameObject(), "ColorBolasP2Banda",
                      RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {lado * 0.91f, lado * 0.38f}),
                      ui::kBlanco, lado * 0.106f);
        banda.SetRaycastTarget(false);
        banda.gameObject().SetActive(false);
    } else {
        // The colour-blind mode's ring of player 1 (player 2 shows the stripe): a white disc with the
        // colour in its middle.
        tg::Image& anillo =
            ui::Panel(w, bola.gameObject(), "ColorBolasP1Anillo",
                      RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {lado * 0.62f, lado * 0.62f}),
                      ui::kBlanco, lado * 0.31f);
        // A corner radius of half the side makes a disc: 0.62 wide with 0.31 corners here, 0.4
        // with 0.2 for the middle. For a swatch of 112 the ring is about 69 across and its middle
        // 45. The middle is a child of the ring, so the one SetActive below hides both.
        anillo.SetRaycastTarget(false);
        // Starts white like the ring around it, so the mark can be read as a ring once this middle
        // is given the player's colour.
        ui::Panel(w, anillo.gameObject(), "ColorBolasP1AnilloCentro",
                  RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {lado * 0.4f, lado * 0.4f}), ui::kBlanco,
                  lado * 0.2f)
            .SetRaycastTarget(false);
        anillo.gameObject().SetActive(false);
    }
    // In the colour-blind mode, a warning on both swatches when their colours look alike to a common
    // colour-vision deficiency (frontend/VisionColor).
    const std::string n = std::to_string(j);
    // A disc again, 0.34 of the swatch with corners of 0.17, hung from the top right corner and
    // pulled in by 0.08. The exclamation mark is its child, so switching the disc is enough to
    // show or hide the whole warning.
    tg::Image& aviso = ui::Panel(
        w, bola.gameObject(), "ColorBolasP" + n + "Aviso",
        RectTransformDef::At({1.f, 1.f}, {-lado * 0.08f, -lado * 0.08f}, {lado * 0.34f, lado * 0.34f}),
        kNaranja, lado * 0.17f);
    aviso.SetRaycastTarget(false);
    ui::Etiqueta(w, aviso.gameObject(), "ColorBolasP" + n + "AvisoSigno", RectTransformDef::Fill(), "!",
                 lado * 0.28f, ui::kBlanco, true);
    aviso.gameObject().SetActive(false);
    return bola.gameObject();
}

// What a set-up panel gives back. Which fields are filled depends on the mode: in single-player
// `nombre2` stays null, because the computer's name cannot be edited, and in the local mode
// `niveles` stays empty.
struct Ajustes {
    GameObject* panel = nullptr;
    tg::InputField* nombre1 = nullptr;
    tg::InputField* nombre2 = nullptr;
    std::vector<tg::Image*> niveles;  // the computer's level buttons, in the order of the level's values
};

// A name field: the typed name on a white box; the default name shows as the placeholder.
tg::InputField& CampoNombre(tg::World& w, GameObject& parent, const std::string& name, Vec2 pos,
                            const char* porDefecto) {
    GameObject& o = ui::Nodo(w, parent, name, RectTransformDef::At({0.5f, 0.5f}, pos, {290.f, 60.f}));
    o.AddComponent<tg::Image>(tg::ImageDef{.color = {0.96f, 0.97f, 0.98f, 1.f}, .cornerRadius = 16.f});
    // The length limit here is the one for player names. The lobby reuses this field for the
    // nickname, the room's name and the invite code, and sets its own limit on each afterwards.
    // The default name is a placeholder, so a field left alone holds no text.
    return o.AddComponent<tg::InputField>(tg::InputFieldDef{.placeholder = porDefecto,
                                                            .maxLength = cargado::kLargoMaximoNombre,
                                                            .fontSize = 30.f,
                                                            .bold = true,
                                                            .padding = 16.f,
                                                            .textColor = {0.08f, 0.1f, 0.14f, 1.f},
                                                            .placeholderColor = {0.5f, 0.54f, 0.6f, 1.f}});
}

// A stepper: minus, the value on a dark box (the display `display`), plus.
void Pasos(tg::World& w, GameObject& parent, CtrlMenuPrincipal& menu, float y, const std::string& menos,
           const char* restar, const char* display, const char* inicial, const std::string& mas,
           const char* sumar) {
    // The buttons do not touch the number themselves: they call the controller's `restar` and
    // `sumar` methods. `display` names the label that shows the value, and `inicial` is what it
    // reads until something writes to it, so it does not set the value used for the match.
    Boton(w, parent, menu, menos, RectTransformDef::At({0.5f, 0.5f}, {-120.f, y}, {68.f, 60.f}), kFlecha,
          "icon_minus", restar);
    tg::Image& caja = ui::Panel(w, parent, std::string(display) + "Caja",
                                RectTransformDef::At({0.5f, 0.5f}, {0.f, y}, {124.f, 64.f}), kCaja, 16.f);
    ui::Etiqueta(w, caja.gameObject(), display, RectTransformDef::Fill(4.f), inicial, 46.f, ui::kAcento,
                 true);
    Boton(w, parent, menu, mas, RectTransformDef::At({0.5f, 0.5f}, {120.f, y}, {68.f, 60.f}), kFlecha,
          "icon_plus", sumar);
}

// Builds either set-up panel. The suffix `s` keeps the names of buttons, captions and cards apart
// between the two, but the displays "GolesParaGanarLocalUI", "NumeroBolasUI" and "ImagenEstadio"
// have the same names in both and in the room, so they are told apart by their panel alone. The
// caller gets the panel hidden.
Ajustes PanelAjustes(tg::World& w, GameObject& canvas, CtrlMenuPrincipal& menu,
                     std::vector<Traducido>& paneles, bool local) {
    const std::string s = local ? "Local" : "UnJugador";
    Ajustes a;
    a.panel = &ui::Nodo(w, canvas, local ? "MenuModoLocal" : "MenuModoUnJugador", RectTransformDef::Fill());
    GameObject& panel = *a.panel;
    Traducido tr = Traducir(panel);

    BotonAtras(w, panel, menu, "Atras" + s + "Btn", "VolverMenuPrincipal");
    tr.Add(ui::Etiqueta(w, panel, "Titulo" + s,
                        RectTransformDef::At({0.5f, 1.f}, {0.f, -56.f}, {760.f, 80.f}), "", 58.f, ui::kAcento,
                        true));

    // In a portrait window the two sides' cards go side by side on top, the match's card under them.
    auto& vertical = panel.AddComponent<DisposicionVertical>();
    vertical.AltoVertical = 1240.f;
    // Kept until the end of the function: the level buttons are added to the second card, and the
    // portrait layout needs both.
    GameObject* cards[2] = {nullptr, nullptr};

    // The two sides: a name (the computer's is fixed) and a colour each. In single-player the
    // computer's card also holds its level, under the colour, so both cards move the colour up.
    struct Filas {
        float titulo, nombre, colorTexto, muestra, lado;
    };
    // The heights of a card's rows from its centre, then the size of the swatch. In single-player
    // the swatch's lower edge is at -18 - 56 = -74, which clears the level caption centred on
    // -107; with the local values it would be at -80 - 66 = -146, on top of the level buttons.
    const Filas f = local ? Filas{170.f, 104.f, 30.f, -80.f, 132.f} : Filas{178.f, 118.f, 64.f, -18.f, 112.f};
    for (int j = 1; j <= 2; ++j) {
        const std::string n = std::to_string(j);
        // The condition covers the whole `local || j == 1`, so "IA" comes out in one case: the
        // second side in single-player. The other sides are "P1" and "P2".
        const std::string lado = local || j == 1 ? "P" + n : "IA";
        GameObject& card =
            Tarjeta(w, panel, "Tarjeta" + lado + s, {j == 1 ? -420.f : 420.f, 4.f}, {340.f, 430.f});
        cards[j - 1] = &card;
        Etiqueta(w, card, tr, "Titulo" + lado + s, {0.f, f.titulo}, {300.f, 54.f}, 40.f, ui::kBlanco, true);
        if (local || j == 1) {
            tg::InputField& campo =
                CampoNombre(w, card, "Nombre" + lado + s, {0.f, f.nombre}, j == 1 ? "Player 1" : "Player 2");
            (j == 1 ? a.nombre1 : a.nombre2) = &campo;
            tg::Ref<CtrlMenuPrincipal> m(&menu);
            tg::Ref<tg::InputField> c(&campo);
            // Captures copies, because `m`, `c` and `j` are gone when the builder returns. Both
            // references are tested before use, and the field itself is passed on, not the new
            // text. It reports at each change of the text, so no closing step is needed before the
            // match is started.
            campo.onValueChanged.push_back([m, c, j](const std::string&) {
                if (!m || !c) return;
                if (j == 1)
                    m->SetNombrePlayer1(*c);
                else
                    m->SetNombrePlayer2(*c);
            });
        } else {
            tg::Image& caja =
                ui::Panel(w, card, "NombreIA" + s,
                          RectTransformDef::At({0.5f, 0.5f}, {0.f, f.nombre}, {290.f, 60.f}), kCaja, 16.f);
            // A plain label on a box, with no input field, so the computer's name cannot be typed
            // over. It is the controller's constant and is not translated.
            ui::Etiqueta(w, caja.gameObject(), "NombreIATexto", RectTransformDef::Fill(8.f),
                         CtrlMenuPrincipal::kNombreIA, 30.f, kSuave, true);
        }
        Etiqueta(w, card, tr, "Color" + lado + s + "Texto", {0.f, f.colorTexto}, {300.f, 46.f}, 28.f, kSuave);
        // The ball's shadow at its foot.
        ui::Panel(w, card, "Sombra" + lado + s,
                  RectTransformDef::At({0.5f, 0.5f}, {0.f, f.muestra - f.lado * 0.5f}, {124.f, 30.f}),
                  {1.f, 1.f, 1.f, 0.8f}, 0.f, "shadow")
            .SetRaycastTarget(false);
        // Created after the shadow, so that the ball is drawn over it. The shadow's centre is half
        // a swatch below the ball's: at -80 - 66 = -146 in the local mode.
        Muestra(w, card, j, {0.f, f.muestra}, f.lado);
        // The methods follow the side's number and not its kind: in single-player the arrows on
        // the computer's card change the colour of player 2.
        Flecha(w, card, menu, "ColorAnterior" + lado + s + "Btn", {-124.f, f.muestra}, {64.f, 72.f}, false,
               j == 1 ? "ColorAnteriorP1" : "ColorAnteriorP2");
        Flecha(w, card, menu, "ColorSiguiente" + lado + s + "Btn", {124.f, f.muestra}, {64.f, 72.f}, true,
               j == 1 ? "ColorSiguienteP1" : "ColorSiguienteP2");
    }

    // The match: goals to win, balls per player, stadium.
    GameObject& ajustes = Tarjeta(w, panel, "Ajustes" + s, {0.f, 4.f}, {440.f, 430.f});
    Etiqueta(w, ajustes, tr, "Goles" + s + "Texto", {0.f, 176.f}, {400.f, 44.f}, 28.f, kSuave);
    Pasos(w, ajustes, menu, 124.f, "RestarGoles" + s + "Btn", "RestarGolParaGanar", "GolesParaGanarLocalUI",
          "3", "SumarGoles" + s + "Btn", "SumarGolParaGanar");
    Etiqueta(w, ajustes, tr, "Bolas" + s + "Texto", {0.f, 66.f}, {400.f, 44.f}, 28.f, kSuave);
    Pasos(w, ajustes, menu, 14.f, "RestarBolas" + s + "Btn", "RestarNumeroBolas", "NumeroBolasUI", "5",
          "SumarBolas" + s + "Btn", "SumarNumeroBolas");
    Etiqueta(w, ajustes, tr, "Estadio" + s + "Texto", {0.f, -42.f}, {400.f, 44.f}, 28.f, kSuave);
    // The picture's box is 240 x 135, a 16:9 shape. The image named here is what shows until
    // another is set, and it takes no touch.
    ui::Panel(w, ajustes, "ImagenEstadio", RectTransformDef::At({0.5f, 0.5f}, {0.f, -136.f}, {240.f, 135.f}),
              ui::kBlanco, 14.f, "stadium_0")
        .SetRaycastTarget(false);
    Flecha(w, ajustes, menu, "EstadioAnterior" + s + "Btn", {-170.f, -136.f}, {56.f, 72.f}, false,
           "EstadioAnterior");
    Flecha(w, ajustes, menu, "EstadioSiguiente" + s + "Btn", {170.f, -136.f}, {56.f, 72.f}, true,
           "EstadioSiguiente");

    // The computer's level, at the foot of its card under a caption: one button per level in two rows,
    // easy and normal over hard and expert, the chosen one lit. The buttons are listed in the order of the
    // levels' values (settings/NivelUnJugador.h), which is how the menu lights the chosen one.
    if (!local) {
        struct Nivel {
            const char* boton;
            const char* metodo;
            Vec2 donde;
        };
        // The list order and the screen order differ on purpose: index 2 is the easy button, yet
        // it stands first, at the top left. Sorting the list by position would make the controller
        // light the wrong button; to move one on the screen, change its `donde` and leave the row
        // in its place.
        const Nivel niveles[] = {{"NivelNormalUnJugadorBtn", "NivelNormal", {77.f, -145.f}},
                                 {"NivelDificilUnJugadorBtn", "NivelDificil", {-77.f, -189.f}},
                                 {"NivelFacilUnJugadorBtn", "NivelFacil", {-77.f, -145.f}},
                                 {"NivelExpertoUnJugadorBtn", "NivelExperto", {77.f, -189.f}}};
        Etiqueta(w, *cards[1], tr, "NivelUnJugadorTexto", {0.f, -107.f}, {300.f, 34.f}, 24.f, kSuave);
        for (const Nivel& n : niveles) {
            tg::Button& b = BotonConTexto(w, *cards[1], menu, tr, n.boton,
                                          RectTransformDef::At({0.5f, 0.5f}, n.donde, {150.f, 42.f}),
                                          ui::kBotonOscuro, "", n.metodo);
            // The background image is stored, not the button, because lighting the chosen level
            // means changing how that image looks. The pointers reach the controller in this same
            // order as `BotonesNivel`.
            a.niveles.push_back(b.gameObject().GetComponent<tg::Image>());
        }
    }

    tg::Button& jugar = BotonConTexto(w, panel, menu, tr, "Jugar" + s + "Btn",
                                      RectTransformDef::At({0.5f, 0.f}, {0.f, 66.f}, {400.f, 94.f}),
                                      ui::kBoton, "icon_play", local ? "ModoLocal" : "ModoUnJugador");
    // Portrait: the two cards side by side over the match's card, each grown to fill the height.
    vertical.Agregar(*cards[0], {{0.5f, 0.5f}, {-185.f, 245.f}});
    // With cards 340 wide at -185 and 185 the gap between them is 30. The match's card stands 490
    // lower, and at 430 high that leaves 60 between the rows, before any growth.
    vertical.Agregar(*cards[1], {{0.5f, 0.5f}, {185.f, 245.f}});
    vertical.Agregar(ajustes, {{0.5f, 0.5f}, {0.f, -245.f}});
    vertical.Agregar(jugar.gameObject(), {{0.5f, 0.f}, {0.f, 90.f}});
    // The title and the back button were created without keeping a pointer, so they are looked up
    // by the names built above. One that is not found is left out of the portrait layout.
    if (GameObject* t = panel.FindChild("Titulo" + s)) vertical.Agregar(*t, {{0.5f, 1.f}, {0.f, -56.f}});
    if (GameObject* b = panel.FindChild("Atras" + s + "Btn"))
        vertical.Agregar(*b, {{0.f, 1.f}, {74.f, -56.f}});
    paneles.push_back(tr);
    panel.SetActive(false);
    return a;
}

// ------------------------------------------------------------------ online: lobby and room

struct Lobby {
    // Borrowed pointers for the controller's fields. `salas` is the node the room entries hang
    // from, not the card or the scroll view around it.
    GameObject* panel = nullptr;
    tg::InputField* nombreSala = nullptr;
    tg::InputField* apodo = nullptr;
    tg::InputField* codigo = nullptr;
    GameObject* salas = nullptr;
};

// The lobby (Canvas child 1): the nickname and the new room's name with the create button on the left,
// the open rooms on the right (entries made by the lobby manager from SalaSlotUI) above the invite
// code's field and its join button.
Lobby PanelLobby(tg::World& w, GameObject& canvas, CtrlMenuPrincipal& menu, std::vector<Traducido>& paneles) {
    Lobby l;
    l.panel = &ui::Nodo(w, canvas, "PanelLobby", RectTransformDef::Fill());
    GameObject& panel = *l.panel;
    Traducido tr = Traducir(panel);
    BotonAtras(w, panel, menu, "SalirLobbyBtn", "SalirLobby");
    tr.Add(ui::Etiqueta(w, panel, "TituloLobby",
                        RectTransformDef::At({0.5f, 1.f}, {0.f, -56.f}, {760.f, 80.f}), "", 58.f, ui::kAcento,
                        true));

    GameObject& crear = Tarjeta(w, panel, "TarjetaCrearSala", {-300.f, -10.f}, {540.f, 470.f});
    Etiqueta(w, crear, tr, "ApodoTexto", {0.f, 190.f}, {480.f, 44.f}, 28.f, kSuave);
    l.apodo = &CampoNombre(w, crear, "InputNickName", {0.f, 136.f}, "");
    // Replaces the limit that CampoNombre sets for player names; the room's name below gets the
    // same 16.
    l.apodo->SetMaxLength(16);
    // Runs when the editing ends, unlike the player names of the set-up panels, which are passed
    // on at each change. The text is ignored and SetNickName takes no argument: the field is given
    // to the controller as `inputNickName` when the scene is finished.
    l.apodo->onEndEdit.push_back([m = tg::Ref<CtrlMenuPrincipal>(&menu)](const std::string&) {
        if (m) m->SetNickName();
    });
    Etiqueta(w, crear, tr, "NombreSalaTexto", {0.f, 64.f}, {480.f, 44.f}, 28.f, kSuave);
    // No handler is attached here. The controller receives the field as `inputNombreSala`, and the
    // button below calls its `CrearSala`.
    l.nombreSala = &CampoNombre(w, crear, "InputNombreSala", {0.f, 10.f}, "");
    l.nombreSala->SetMaxLength(16);
    BotonConTexto(w, crear, menu, tr, "CrearSalaBtn",
                  RectTransformDef::At({0.5f, 0.5f}, {0.f, -86.f}, {400.f, 84.f}), ui::kBoton, "icon_plus",
                  "CrearSala");
    Avisos(w, crear, tr, NetManager::kAvisoLobby, {0.f, -184.f}, {500.f, 66.f}, kAvisosLobby);

    GameObject& lista = Tarjeta(w, panel, "TarjetaSalas", {300.f, -10.f}, {540.f, 470.f});
    Etiqueta(w, lista, tr, "SalasTexto", {0.f, 190.f}, {480.f, 44.f}, 30.f, ui::kBlanco, true);
    // The entries hang in a scroll view: a long list scrolls inside the card (drag, wheel) and an entry
    // scrolled out of it cannot be pressed.
    GameObject& vista =
        ui::Nodo(w, lista, "ListaSalas", RectTransformDef::At({0.5f, 0.5f}, {0.f, -24.f}, {500.f, 380.f}));
    auto& scroll =
        vista.AddComponent<tg::ScrollView>(tg::ScrollViewDef{.wheelStep = 72.f, .bottomPadding = 6.f});
    // A separate node inside the scroll view, given to it as its content. Entries have to be added
    // to this node to scroll; anything hung on `vista` itself would not be part of the content
    // that SetContent names.
    l.salas = &ui::Nodo(w, vista, "PanelSalasUI", RectTransformDef::Fill());
    scroll.SetContent(*l.salas);
    // Shown by the lobby manager when no room is listed.
    Etiqueta(w, lista, tr, NetManager::kSinSalas, {0.f, 0.f}, {460.f, 120.f}, 28.f, kSuave).SetWrap(true);
    // The pattern of an entry's details, in the player's language; never shown itself.
    Etiqueta(w, lista, tr, NetManager::kFormatoSala, {0.f, 0.f}, {10.f, 10.f}, 10.f)
        .gameObject()
        .SetActive(false);

    // Below both cards: the invite code a friend sent, and its join button.
    GameObject& codigo =
        ui::Panel(w, panel, "TarjetaCodigo", RectTransformDef::At({0.5f, 0.f}, {0.f, 58.f}, {1140.f, 80.f}),
                  kTarjeta, 22.f)
            .gameObject();
    Etiqueta(w, codigo, tr, "CodigoSalaTexto", {-340.f, 0.f}, {420.f, 60.f}, 28.f, kSuave);
    l.codigo = &CampoNombre(w, codigo, "InputCodigoSala", {70.f, 0.f}, "ABC234");
    // Leaves room for two characters more than a code has, so that a code typed or pasted with one
    // or two extra characters still fits whole.
    l.codigo->SetMaxLength(int(tg::net::kInviteCodeLength) + 2);
    BotonConTexto(w, codigo, menu, tr, "UnirsePorCodigoBtn",
                  RectTransformDef::At({0.5f, 0.5f}, {370.f, 0.f}, {260.f, 64.f}), kMorado, "icon_play",
                  "UnirsePorCodigo");

    // Any rival at once: the quick match's button beside the title, and the wait it opens over the
    // lobby, with the seconds waited and the way out of the queue.
    BotonConTexto(w, panel, menu, tr, "PartidaRapidaBtn",
                  RectTransformDef::At({1.f, 1.f}, {-196.f, -56.f}, {340.f, 74.f}), kNaranja, "icon_play",
                  "PartidaRapida");
    GameObject* tarjeta = nullptr;
    // A child of the lobby's panel and not of the canvas, so the wait disappears with the lobby.
    // It is created after the cards and buttons of the lobby, which puts its veil over them and
    // stops their touches.
    GameObject& espera = Dialogo(w, panel, NetManager::kPanelPartidaRapida, {640.f, 380.f}, &tarjeta);
    Etiqueta(w, *tarjeta, tr, "BuscandoRivalTexto", {0.f, 120.f}, {580.f, 60.f}, 40.f, ui::kAcento, true);
    tg::Text& formato = Etiqueta(w, *tarjeta, tr, "EsperaRapidaFormato", {0.f, 40.f}, {560.f, 56.f}, 34.f);
    // Hidden for good as a label: it is translated like the others and serves as the pattern for
    // the counter below.
    formato.gameObject().SetActive(false);
    tg::Text& cuenta = ui::Etiqueta(w, *tarjeta, "TiempoEsperaRapida",
                                    RectTransformDef::At({0.5f, 0.5f}, {0.f, 40.f}, {560.f, 56.f}), "", 34.f);
    // Two labels work together: `Formato` holds the translated words and `Cuenta` is the one on
    // view. The visible one stays out of `tr`, so filling in the texts of a language does not
    // write over the count. Both stand in the same place, which is why the pattern must remain
    // inactive.
    auto& cuentaEspera = cuenta.gameObject().AddComponent<CuentaEspera>();
    cuentaEspera.Formato = &formato;
    cuentaEspera.Cuenta = &cuenta;
    Etiqueta(w, *tarjeta, tr, "EsperaRapidaAyuda", {0.f, -36.f}, {560.f, 70.f}, 24.f, kSuave).SetWrap(true);
    // Leaves the queue through the controller's method. Unlike the buttons wired with Cerrar, it
    // does not hide the dialog itself, so the wait stays on view until the cancelling hides it.
    // Escape clicks it too.
    BotonConTexto(w, *tarjeta, menu, tr, "CancelarPartidaRapidaBtn",
                  RectTransformDef::At({0.5f, 0.5f}, {0.f, -126.f}, {320.f, 74.f}), ui::kBotonOscuro,
                  "icon_back", "CancelarPartidaRapida")
        .SetGoesBack(true);
    espera.SetActive(false);
    paneles.push_back(tr);
    panel.SetActive(false);
    return l;
}

// One colour of the room: the swatch (hidden from the member who does not choose it) with its caption
// and arrows as children, so they go with it.
void ColorSala(tg::World& w, GameObject& parent, CtrlMenuPrincipal& menu, Traducido& tr, int j, float y) {
    const std::string n = std::to_string(j);
    // The swatch is the parent of what follows, so the positions below are counted from its
    // centre: the caption is 80 above it and the arrows 100 to each side.
    GameObject& o = Muestra(w, parent, j, {0.f, y}, 112.f);
    Etiqueta(w, o, tr, "ColorP" + n + "SalaTexto", {0.f, 80.f}, {260.f, 40.f}, 26.f, kSuave);
    // The same controller methods as in the set-up panels, so a colour picked in the room goes
    // through the same path as one picked for a local match.
    Flecha(w, o, menu, "ColorAnteriorP" + n + "SalaBtn", {-100.f, 0.f}, {56.f, 68.f}, false,
           j == 1 ? "ColorAnteriorP1" : "ColorAnteriorP2");
    Flecha(w, o, menu, "ColorSiguienteP" + n + "SalaBtn", {100.f, 0.f}, {56.f, 68.f}, true,
           j == 1 ? "ColorSiguienteP1" : "ColorSiguienteP2");
}

// Borrowed pointers for the controller. `iniciar` and `cargar` are objects and not buttons because
// they are shown and hidden as a whole.
struct Sala {
    GameObject* panel = nullptr;
    GameObject* info = nullptr;
    GameObject* jugadores = nullptr;
    GameObject* iniciar = nullptr;
    GameObject* cargar = nullptr;
};

// The room (Canvas child 2): the members with the waiting messages, the match settings (the host's,
// hidden from the guest), the two colours (the first the host's, the second the guest's) and the host's
// start and resume buttons, shown once a second member is in.
Sala PanelSala(tg::World& w, GameObject& canvas, CtrlMenuPrincipal& menu, std::vector<Traducido>& paneles) {
    Sala r;
    r.panel = &ui::Nodo(w, canvas, "PanelSala", RectTransformDef::Fill());
    GameObject& panel = *r.panel;
    Traducido tr = Traducir(panel);
    BotonAtras(w, panel, menu, "SalirSalaBtn", "SalirSala");
    r.info = &ui::Nodo(w, panel, "InfoSala", RectTransformDef::At({0.5f, 1.f}, {0.f, -56.f}, {860.f, 80.f}));
    Etiqueta(w, *r.info, tr, "TituloSala", {-150.f, 0.f}, {280.f, 70.f}, 50.f, ui::kAcento, true);
    // The room's name is a player's own text, so the label stays out of `tr`; the caption beside
    // it is translated. The invite code below is split in the same way.
    ui::Etiqueta(w, *r.info, "InfoSalaNombre",
                 RectTransformDef::At({0.5f, 0.5f}, {150.f, 0.f}, {420.f, 70.f}), "", 50.f, ui::kBlanco,
                 true);
    // The invite code a member shares with a friend, with its copy button.
    GameObject& codigo =
        ui::Nodo(w, panel, "CodigoSala", RectTransformDef::At({0.5f, 1.f}, {0.f, -122.f}, {860.f, 50.f}));
    Etiqueta(w, codigo, tr, "CodigoSalaTitulo", {-230.f, 0.f}, {300.f, 44.f}, 26.f, kSuave);
    ui::Etiqueta(w, codigo, "InfoSalaCodigo", RectTransformDef::At({0.5f, 0.5f}, {10.f, 0.f}, {200.f, 48.f}),
                 "", 40.f, ui::kAcento, true);
    BotonConTexto(w, codigo, menu, tr, "CopiarCodigoBtn",
                  RectTransformDef::At({0.5f, 0.5f}, {230.f, 0.f}, {210.f, 50.f}), kAzul, "", "CopiarCodigo");

    GameObject& miembros = Tarjeta(w, panel, "TarjetaJugadores", {-405.f, -4.f}, {370.f, 420.f});
    Etiqueta(w, miembros, tr, "JugadoresTexto", {0.f, 172.f}, {330.f, 46.f}, 30.f, ui::kBlanco, true);
    r.jugadores = &ui::Nodo(w, miembros, "PanelJugadoresUI",
                            RectTransformDef::At({0.5f, 0.5f}, {0.f, 20.f}, {340.f, 230.f}));
    // This message and the next share one spot under the member list. This one starts hidden and
    // the other shown, so changing from one to the other means switching both. The names are used
    // as they stand, brackets and dots included; a changed character would make a different object
    // name.
    Etiqueta(w, miembros, tr, "Mensaje (En espera...)", {0.f, -160.f}, {340.f, 70.f}, 26.f, kSuave)
        .gameObject()
        .SetActive(false);
    Etiqueta(w, miembros, tr, "Mensaje2 (En espera...) (2)", {0.f, -160.f}, {340.f, 70.f}, 26.f, kSuave);

    GameObject& ajustes = Tarjeta(w, panel, "AjustesSala", {25.f, -4.f}, {420.f, 420.f});
    // A node of its own holds the caption and the stepper, so the whole row can be hidden with one
    // call. The positions inside are relative to it: the stepper at -18 ends up at 150 - 18 = 132
    // on the card. The balls and the stadium are grouped in the same way.
    GameObject& goles = ui::Nodo(w, ajustes, "GolesParaGanar",
                                 RectTransformDef::At({0.5f, 0.5f}, {0.f, 150.f}, {400.f, 110.f}));
    Etiqueta(w, goles, tr, "GolesSalaTexto", {0.f, 30.f}, {380.f, 40.f}, 26.f, kSuave);
    Pasos(w, goles, menu, -18.f, "RestarGolesSalaBtn", "RestarGolParaGanar", "GolesParaGanarLocalUI", "3",
          "SumarGolesSalaBtn", "SumarGolParaGanar");
    GameObject& bolas =
        ui::Nodo(w, ajustes, "NumeroBolas", RectTransformDef::At({0.5f, 0.5f}, {0.f, 40.f}, {400.f, 110.f}));
    Etiqueta(w, bolas, tr, "BolasSalaTexto", {0.f, 30.f}, {380.f, 40.f}, 26.f, kSuave);
    Pasos(w, bolas, menu, -18.f, "RestarBolasSalaBtn", "RestarNumeroBolas", "NumeroBolasUI", "5",
          "SumarBolasSalaBtn", "SumarNumeroBolas");
    GameObject& estadio = ui::Nodo(w, ajustes, "PanelEstadio",
                                   RectTransformDef::At({0.5f, 0.5f}, {0.f, -112.f}, {400.f, 170.f}));
    Etiqueta(w, estadio, tr, "EstadioSalaTexto", {0.f, 64.f}, {380.f, 40.f}, 26.f, kSuave);
    ui::Panel(w, estadio, "ImagenEstadio", RectTransformDef::At({0.5f, 0.5f}, {0.f, -20.f}, {210.f, 118.f}),
              ui::kBlanco, 14.f, "stadium_0")
        .SetRaycastTarget(false);
    Flecha(w, estadio, menu, "EstadioAnteriorSalaBtn", {-150.f, -20.f}, {52.f, 68.f}, false,
           "EstadioAnterior");
    Flecha(w, estadio, menu, "EstadioSiguienteSalaBtn", {150.f, -20.f}, {52.f, 68.f}, true,
           "EstadioSiguiente");

    // What the guest sees in place of the host's settings.
    tg::Text& delAnfitrion =
        Etiqueta(w, ajustes, tr, "AjustesAnfitrionTexto", {0.f, 0.f}, {340.f, 200.f}, 30.f, kSuave);
    // Wraps because a sentence has to fit a box 340 wide. It starts hidden, and it covers the
    // middle of the card where the settings are, so it must not be shown together with them.
    delAnfitrion.SetWrap(true);
    delAnfitrion.gameObject().SetActive(false);

    // Each member sees one colour, its own, in the same place.
    GameObject& colores = Tarjeta(w, panel, "ColoresSala", {435.f, -4.f}, {330.f, 420.f});
    // Both swatches are built at the same point. They overlap until one of the two is hidden,
    // which takes its caption and arrows with it.
    ColorSala(w, colores, menu, tr, 1, -10.f);
    ColorSala(w, colores, menu, tr, 2, -10.f);

    // The two buttons are 390 wide at -205 and 205, which leaves 20 between them. Both are hidden
    // below.
    r.iniciar = &BotonConTexto(w, panel, menu, tr, "IniciarBtn",
                               RectTransformDef::At({0.5f, 0.f}, {-205.f, 62.f}, {390.f, 86.f}), ui::kBoton,
                               "icon_play", "IniciarSala")
                     .gameObject();
    r.cargar = &BotonConTexto(w, panel, menu, tr, "CargarSalaBtn",
                              RectTransformDef::At({0.5f, 0.f}, {205.f, 62.f}, {390.f, 86.f}), kNaranja,
                              "icon_refresh", "CargarPartidaOnline")
                    .gameObject();
    r.iniciar->SetActive(false);
    r.cargar->SetActive(false);
    // Where the start button goes: the news of a member who left while the coin was in the air.
    Avisos(w, panel, tr, NetManager::kAvisoSala, {0.f, -296.f}, {780.f, 66.f}, kAvisosSala);
    paneles.push_back(tr);
    panel.SetActive(false);
    return r;
}

// The room list's entry: a button with the room's name (its first label) that joins the room.
GameObject& EntradaSala(tg::World& w, GameObject* parent) {
    // Runs for each room listed, on behalf of the template registered at the end. The rectangle is
    // fixed, hung from the top of the parent, so entries start on the same first row and have to
    // be moved apart after they are made.
    GameObject& o = w.CreateObject("SalaSlot", parent);
    o.AddComponent<tg::RectTransform>(RectTransformDef::At({0.5f, 1.f}, {0.f, -34.f}, {480.f, 62.f}));
    o.AddComponent<tg::Image>(tg::ImageDef{.color = {0.12f, 0.22f, 0.34f, 0.96f}, .cornerRadius = 18.f});
    tg::Button& b = o.AddComponent<tg::Button>();
    // The component that the click calls. What it needs to know about its room is given to it
    // after the entry is made; nothing is set here.
    auto& boton = o.AddComponent<BotonSala>();
    ui::Etiqueta(w, o, "SalaSlotTexto", RectTransformDef::At({0.5f, 0.5f}, {-40.f, 11.f}, {360.f, 34.f}), "",
                 27.f, ui::kBlanco, true);
    // The host, the members and the match: filled by the lobby manager.
    ui::Etiqueta(w, o, "SalaSlotDetalle", RectTransformDef::At({0.5f, 0.5f}, {-40.f, -17.f}, {380.f, 22.f}),
                 "", 19.f, kSuave);
    ui::Panel(w, o, "SalaSlotIcono", RectTransformDef::At({1.f, 0.5f}, {-40.f, 0.f}, {38.f, 38.f}),
              ui::kAcento, 0.f, "icon_play")
        .SetRaycastTarget(false);
    // The menu's click, then the join.
    b.onClick.push_back([&w] {
        // A template gets no controller to capture, so it is looked up by name at each click. This
        // relies on the object being called "CtrlMenuPrincipal", the name ConstruirEscena gives
        // it; if it is not found, the click is silent and the join still follows.
        if (GameObject* m = w.Find("CtrlMenuPrincipal"))
            if (auto* menu = m->GetComponent<CtrlMenuPrincipal>()) menu->SonidoBoton();
    });
    b.AddClickCall(boton, "EntrarSala");
    return o;
}

// The member list's entry: the member's nickname.
GameObject& EntradaJugador(tg::World& w, GameObject* parent) {
    GameObject& o = w.CreateObject("JugadorSlot", parent);
    o.AddComponent<tg::RectTransform>(RectTransformDef::At({0.5f, 1.f}, {0.f, -30.f}, {330.f, 56.f}));
    // The background takes no touch and there is no button: a member's entry can be read but not
    // pressed. Like the room's entry, it starts on the first row.
    o.AddComponent<tg::Image>(tg::ImageDef{.color = kCaja, .cornerRadius = 16.f, .raycastTarget = false});
    ui::Etiqueta(w, o, "JugadorSlotTexto", RectTransformDef::At({0.5f, 0.5f}, {24.f, 0.f}, {260.f, 46.f}), "",
                 30.f, ui::kBlanco, true);
    ui::Panel(w, o, "JugadorSlotIcono", RectTransformDef::At({0.f, 0.5f}, {30.f, 0.f}, {36.f, 36.f}),
              ui::kBlanco, 0.f, "icon_user")
        .SetRaycastTarget(false);
    return o;
}

// ------------------------------------------------------------------ coin toss

struct Sorteo {
    // Borrowed pointers for the controller. `online` is the caption alone, so it can be shown for
    // one kind of toss and left hidden for the other.
    GameObject* panel = nullptr;
    tg::Text* ganador = nullptr;
    tg::Text* perdedor = nullptr;
    GameObject* online = nullptr;
};

// Takes no controller, because the panel has no buttons: the player cannot close it, and Escape
// has nothing to click here. It is shown and hidden from outside, through the pointer stored as
// `MonedaGO`.
Sorteo PanelSorteo(tg::World& w, GameObject& canvas, std::vector<Traducido>& paneles) {
    Sorteo so;
    GameObject* card = nullptr;
    so.panel = &Dialogo(w, canvas, "MonedaGO", {800.f, 520.f}, &card);
    Traducido tr = Traducir(*so.panel);
    Etiqueta(w, *card, tr, "TituloSorteo", {0.f, 206.f}, {700.f, 72.f}, 56.f, ui::kAcento, true);

    // The coin spins about its vertical axis; MonedaSorteo draws that spin on the flat screen.
    tg::Image& moneda =
        ui::Panel(w, *card, "Moneda", RectTransformDef::At({0.5f, 0.5f}, {0.f, 66.f}, {176.f, 176.f}),
                  {1.f, 0.8f, 0.24f, 1.f}, 88.f);
    moneda.SetRaycastTarget(false);
    // Discs laid one inside another. The coin is 176 wide with corners of 88; an inset of 11 gives
    // 176 - 22 = 154 and corners of 77, and an inset of 19 gives 138 and corners of 69. A change
    // of the coin's size needs all three radii changed, or the discs turn into rounded squares.
    ui::Panel(w, moneda.gameObject(), "MonedaAro", RectTransformDef::Fill(11.f), {0.84f, 0.58f, 0.1f, 1.f},
              77.f)
        .SetRaycastTarget(false);
    ui::Panel(w, moneda.gameObject(), "MonedaInterior", RectTransformDef::Fill(19.f), {1.f, 0.76f, 0.2f, 1.f},
              69.f)
        .SetRaycastTarget(false);
    tg::Image& cara = ui::Panel(w, moneda.gameObject(), "MonedaCara",
                                RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {92.f, 92.f}),
                                {0.6f, 0.38f, 0.04f, 1.f}, 0.f, "icon_ball");
    cara.SetRaycastTarget(false);
    // Both components sit on the outer disc. The rim, the inner disc and the face are its
    // children, so they follow what is done to it; `Cara` also gives the animation direct access
    // to the face.
    moneda.gameObject().AddComponent<EfectoGirar>().Velocidad = 540.f;
    moneda.gameObject().AddComponent<MonedaSorteo>().Cara = &cara;

    // Winner on the left, loser on the right.
    ui::Panel(w, *card, "GanaTrofeo", RectTransformDef::At({0.5f, 0.5f}, {-200.f, -40.f}, {40.f, 40.f}),
              ui::kAcento, 0.f, "icon_trophy")
        .SetRaycastTarget(false);
    Etiqueta(w, *card, tr, "GanaTexto", {-200.f, -80.f}, {340.f, 46.f}, 28.f, {0.45f, 0.92f, 0.5f, 1.f},
             true);
    // The names of the two sides are filled in at the toss, so these labels stay out of `tr`,
    // while the captions above them are translated.
    so.ganador = &ui::Etiqueta(w, *card, "PlayerGanador",
                               RectTransformDef::At({0.5f, 0.5f}, {-200.f, -130.f}, {340.f, 60.f}), "", 44.f,
                               ui::kBlanco, true);
    ui::Etiqueta(w, *card, "Vs", RectTransformDef::At({0.5f, 0.5f}, {0.f, -112.f}, {60.f, 40.f}), "VS", 28.f,
                 kSuave, true);
    Etiqueta(w, *card, tr, "PierdeTexto", {200.f, -80.f}, {340.f, 46.f}, 28.f, {1.f, 0.5f, 0.45f, 1.f}, true);
    so.perdedor = &ui::Etiqueta(w, *card, "PlayerPerdedor",
                                RectTransformDef::At({0.5f, 0.5f}, {200.f, -130.f}, {340.f, 60.f}), "", 44.f,
                                {1.f, 1.f, 1.f, 0.8f}, true);
    // The online toss's caption, above the card: the winner plays as player 1.
    so.online = &Etiqueta(w, *card, tr, "SorteoText", {0.f, 296.f}, {900.f, 52.f}, 32.f, ui::kBlanco, true)
                     .gameObject();
    // Hidden at the start, and passed to the controller as `SorteoText`, apart from the panel
    // itself.
    so.online->SetActive(false);
    // The seconds left until the match starts, in the words of the translated template "EmpiezaTexto".
    tg::Text& empieza = Etiqueta(w, *card, tr, "EmpiezaTexto", {0.f, -206.f}, {720.f, 50.f}, 28.f, kSuave);
    empieza.gameObject().SetActive(false);
    tg::Text& cuenta =
        ui::Etiqueta(w, *card, "CuentaSorteo",
                     RectTransformDef::At({0.5f, 0.5f}, {0.f, -206.f}, {720.f, 50.f}), "", 28.f, kSuave);
    // Pairs a hidden translated pattern with a visible label, as the quick match's wait does. The
    // visible label is not registered in `tr`, so a change of language does not replace the
    // seconds with the bare pattern.
    auto& cuentaSorteo = cuenta.gameObject().AddComponent<CuentaSorteo>();
    cuentaSorteo.Formato = &empieza;
    cuentaSorteo.Cuenta = &cuenta;
    // Fades the countdown between a quarter and full opacity. The lower limit is above zero, so
    // the seconds never vanish altogether.
    auto& pulso = cuenta.gameObject().AddComponent<AnimacionAlpha>();
    pulso._text = &cuenta;
    pulso.AlphaMin = 0.25f;
    pulso.AlphaMax = 1.f;
    pulso.Velocidad = 1.4f;
    paneles.push_back(tr);
    so.panel->SetActive(false);
    return so;
}

// ------------------------------------------------------------------ language chooser and links

// `atras`: the panel's close button, which Escape clicks too.
void Cerrar(tg::Button& b, GameObject& panel, bool atras = false) {
    // Sets the mark in both cases, so a button passed without `atras` is not clicked by Escape
    // even if it had the mark before. The language buttons rely on this: they close their panel,
    // but Escape must not choose a language.
    b.SetGoesBack(atras);
    // Pushed to the end, so the panel closes after the click sound and after an action bound
    // earlier. For a language button the order is sound, choice, close.
    b.onClick.push_back([p = tg::ObjectRef(&panel)] {
        if (p) p->SetActive(false);
    });
}

// A dialog's close button (a cross in a corner of its card); Escape clicks it.
void BotonCerrar(tg::World& w, GameObject& card, CtrlMenuPrincipal& menu, GameObject& dialogo,
                 const std::string& name, Vec2 pos) {
    // The button is made without a method, since closing is its whole action and needs nothing
    // from the controller beyond the sound.
    Cerrar(Boton(w, card, menu, name, RectTransformDef::At({0.5f, 0.5f}, pos, {70.f, 70.f}), kFlecha,
                 "icon_close", nullptr),
           dialogo, /*atras=*/true);
}

// Shows the panel and leaves whatever was open as it is. That is how the language chooser can lie
// over the options and give them back when it closes. The reference is tested at the click, as in
// Cerrar.
void Abrir(tg::Button& b, GameObject& panel) {
    b.onClick.push_back([p = tg::ObjectRef(&panel)] {
        if (p) p->SetActive(true);
    });
}

GameObject& PanelIdiomas(tg::World& w, GameObject& canvas, CtrlMenuPrincipal& menu,
                         const TextosIdiomas& textos, std::vector<Traducido>& paneles) {
    GameObject* card = nullptr;
    GameObject& velo = Dialogo(w, canvas, "PanelIdiomas", {1010.f, 540.f}, &card);
    Traducido tr = Traducir(velo);
    Etiqueta(w, *card, tr, "TituloIdiomas", {0.f, 212.f}, {760.f, 64.f}, 46.f, ui::kAcento, true);
    BotonCerrar(w, *card, menu, velo, "CerrarIdiomasBtn", {450.f, 212.f});
    for (int i = 0; i < kNumeroIdiomas; ++i) {
        const IdiomaInterfaz& idioma = kIdiomasInterfaz[size_t(i)];
        // Four to a row, and the row number comes from integer division. Language 5 is in column 1
        // of row 1: x = -363 + 242 = -121 and y = 108 - 104 = 4.
        const float x = -363.f + 242.f * float(i % 4), y = 108.f - 104.f * float(i / 4);
        // The code names the objects and picks the flag picture, while `valor` is what the
        // controller is told. The two are separate fields of the table and are not
        // interchangeable.
        const std::string name = std::string("IdiomaBtn_") + idioma.codigo;
        GameObject& o = ui::Nodo(w, *card, name, RectTransformDef::At({0.5f, 0.5f}, {x, y}, {226.f, 88.f}));
        tg::Image& fondo =
            o.AddComponent<tg::Image>(tg::ImageDef{.color = ui::kBotonOscuro, .cornerRadius = 18.f});
        tg::Button& b = o.AddComponent<tg::Button>();
        ui::Panel(w, o, name + "Bandera", RectTransformDef::At({0.f, 0.5f}, {52.f, 0.f}, {72.f, 48.f}),
                  ui::kBlanco, 5.f, std::string("flag_") + idioma.codigo)
            .SetRaycastTarget(false);
        // Each language is named in itself, in every language.
        ui::Etiqueta(w, o, name + "Texto", RectTransformDef::At({0.f, 0.5f}, {156.f, 0.f}, {124.f, 50.f}),
                     textos.Nombre(i), 28.f, ui::kBlanco, true);
        Sonoro(b, menu);
        // The value is copied into a string that the handler owns. The sound was put in front just
        // above, and the closing is added after this handler.
        b.onClick.push_back([m = tg::Ref<CtrlMenuPrincipal>(&menu), v = std::string(idioma.valor)] {
            if (m) m->SetIdioma(v);
        });
        Cerrar(b, velo);
        // Added in the order of `kIdiomasInterfaz`, so a position in this list matches a position
        // in the table. Skipping a language here would shift the ones after it.
        menu.BotonesIdioma.emplace_back(&fondo);
    }
    paneles.push_back(tr);
    velo.SetActive(false);
    return velo;
}

GameObject& PanelRedes(tg::World& w, GameObject& canvas, CtrlMenuPrincipal& menu,
                       std::vector<Traducido>& paneles) {
    GameObject* card = nullptr;
    GameObject& velo = Dialogo(w, canvas, "PanelRedes", {760.f, 400.f}, &card);
    Traducido tr = Traducir(velo);
    Etiqueta(w, *card, tr, "TituloRedes", {0.f, 140.f}, {560.f, 64.f}, 46.f, ui::kAcento, true);
    BotonCerrar(w, *card, menu, velo, "CerrarRedesBtn", {330.f, 140.f});
    struct Red {
        const char* name;
        const char* label;
        tg::Color color;
        const char* method;
    };
    // The labels are names that do not change with the language, so they are written here and
    // given to ui::Boton directly, without going through `tr`.
    const Red redes[] = {
        {"FacebookBtn", "Facebook", {0.23f, 0.35f, 0.62f, 1.f}, "AbrirFacebook"},
        {"InstagramBtn", "Instagram", {0.78f, 0.2f, 0.5f, 1.f}, "AbrirInstagram"},
        {"TwitterBtn", "Twitter", {0.11f, 0.6f, 0.93f, 1.f}, "AbrirTwitter"},
        {"YoutubeBtn", "YouTube", {0.86f, 0.12f, 0.12f, 1.f}, "AbrirYoutube"},
        {"TikTokBtn", "TikTok", {0.16f, 0.16f, 0.2f, 1.f}, "AbrirTikTok"},
        {"SteamBtn", "Steam", {0.11f, 0.22f, 0.38f, 1.f}, "AbrirSteam"},
    };
    // Three to a row: entry 4 is in column 1 of row 1, at x = -234 + 234 = 0 and y = 30 - 112 =
    // -82. The count is written out, so a row added to the table needs it raised too.
    for (int i = 0; i < 6; ++i) {
        const Red& r = redes[i];
        const float x = -234.f + 234.f * float(i % 3), y = 30.f - 112.f * float(i / 3);
        Sonoro(ui::Boton(w, *card, r.name, RectTransformDef::At({0.5f, 0.5f}, {x, y}, {214.f, 80.f}), r.color,
                         "", r.label, &menu, r.method),
               menu);
    }
    paneles.push_back(tr);
    velo.SetActive(false);
    return velo;
}

// The question before quitting the game; Escape answers no.
GameObject& PanelSalirJuego(tg::World& w, GameObject& canvas, CtrlMenuPrincipal& menu,
                            std::vector<Traducido>& paneles) {
    GameObject* card = nullptr;
    GameObject& velo = Dialogo(w, canvas, "PanelSalirJuego", {620.f, 320.f}, &card);
    Traducido tr = Traducir(velo);
    Etiqueta(w, *card, tr, "SalirJuegoTitulo", {0.f, 80.f}, {560.f, 70.f}, 42.f, ui::kBlanco, true);
    // Made with a null method, because quitting is asked of the program's services and not of the
    // menu controller. It has no back mark: Escape goes to the other button.
    tg::Button& si = BotonConTexto(w, *card, menu, tr, "ConfirmarSalirJuegoBtn",
                                   RectTransformDef::At({0.5f, 0.5f}, {-140.f, -50.f}, {250.f, 66.f}),
                                   {0.7f, 0.2f, 0.2f, 1.f}, "icon_close", nullptr);
    // The one place in the menu's builders that asks to quit. The red button on the main panel
    // merely opens this dialog. The world is held by reference, which holds good as long as the
    // button is one of its own objects.
    si.onClick.push_back([&w] { tg::Services::Of(w).RequestQuit(); });
    Cerrar(BotonConTexto(w, *card, menu, tr, "CancelarSalirJuegoBtn",
                         RectTransformDef::At({0.5f, 0.5f}, {140.f, -50.f}, {250.f, 66.f}), ui::kBoton,
                         "icon_back", nullptr),
           velo, /*atras=*/true);
    paneles.push_back(tr);
    velo.SetActive(false);
    return velo;
}

// The guide to the game on one screen: the controls on the left, the five rules on the right, each a
// translated paragraph that wraps and shrinks to its box.
GameObject& PanelComoJugar(tg::World& w, GameObject& canvas, CtrlMenuPrincipal& menu,
                           std::vector<Traducido>& paneles) {
    GameObject* card = nullptr;
    GameObject& velo = Dialogo(w, canvas, "PanelComoJugar", {1180.f, 650.f}, &card);
    Traducido tr = Traducir(velo);
    // In a portrait window the card grows and its two columns stand one above the other.
    auto& vertical = velo.AddComponent<DisposicionVertical>();
    vertical.AltoVertical = 1300.f;
    vertical.EscalaMaxima = 1.9f;
    // The card is the one element here given a new size for portrait, 640 x 1240 in place of 1180
    // x 650: narrower than the two columns side by side and tall enough for both, one over the
    // other.
    vertical.Agregar(*card, {{0.5f, 0.5f}, {0.f, 0.f}, {640.f, 1240.f}});
    vertical.Agregar(
        Etiqueta(w, *card, tr, "TituloComoJugar", {0.f, 275.f}, {900.f, 64.f}, 44.f, ui::kAcento, true)
            .gameObject(),
        {{0.5f, 0.5f}, {-30.f, 575.f}, {500.f, 64.f}, false});
    BotonCerrar(w, *card, menu, velo, "CerrarComoJugarBtn", {540.f, 275.f});
    // BotonCerrar returns nothing, so the cross is found again by its name to give it a place in
    // the portrait layout.
    if (GameObject* cerrar = card->FindChild("CerrarComoJugarBtn"))
        vertical.Agregar(*cerrar, {{0.5f, 0.5f}, {270.f, 575.f}, {}, false});
    // The first name in each row is the column's heading and the other five are its paragraphs;
    // the loops below count on that order and on both rows having six names.
    const char* const columnas[2][6] = {{"ComoJugarControlesTitulo", "ComoJugarColocar", "ComoJugarApuntar",
                                         "ComoJugarPotencia", "ComoJugarGolpear", "ComoJugarPausa"},
                                        {"ComoJugarReglasTitulo", "ComoJugarRegla1", "ComoJugarRegla2",
                                         "ComoJugarRegla3", "ComoJugarRegla4", "ComoJugarRegla5"}};
    for (int c = 0; c < 2; ++c) {
        // Columns 540 wide at -290 and 290 leave 40 between them.
        GameObject& columna =
            ui::Nodo(w, *card, "ComoJugarColumna" + std::to_string(c + 1),
                     RectTransformDef::At({0.5f, 0.5f}, {c == 0 ? -290.f : 290.f, -40.f}, {540.f, 560.f}));
        // Side by side, the controls come first in reading order: on the right in Arabic and Persian.
        vertical.Agregar(columna, {{0.5f, 0.5f}, {0.f, c == 0 ? 255.f : -335.f}, {}, false}, true);
        tg::Text& titulo =
            Etiqueta(w, columna, tr, columnas[c][0], {0.f, 245.f}, {540.f, 46.f}, 32.f, ui::kBlanco, true);
        titulo.SetAlignment(tg::UiHAlign::Left, tg::UiVAlign::Middle);
        // The direction is read from one heading, that of the controls. Both headings are filled
        // with the same language, so one is enough.
        if (c == 0) vertical.LeerDireccionDe(titulo);
        // Starts at 1, past the heading. The boxes are 86 apart and 80 high, so 6 remain between
        // them: the first paragraph is centred on 255 - 86 = 169 and the last on 255 - 430 = -175.
        for (int i = 1; i < 6; ++i) {
            tg::Text& t = Etiqueta(w, columna, tr, columnas[c][i], {0.f, 255.f - 86.f * float(i)},
                                   {540.f, 80.f}, 24.f, kSuave);
            t.SetWrap(true);
            // Works with the wrapping above: a long translation first breaks into lines, then
            // takes a smaller size, between 15 and 22, to stay inside its box.
            t.SetBestFit(true, 15.f, 22.f);
            t.SetAlignment(tg::UiHAlign::Left, tg::UiVAlign::Middle);
        }
    }
    paneles.push_back(tr);
    velo.SetActive(false);
    return velo;
}

// A switch of the options panel: a wide button with its label and a box that shows a tick while on.
tg::Button& Interruptor(tg::World& w, GameObject& card, CtrlMenuPrincipal& menu, Traducido& tr,
                        CtrlOpciones& opciones, const std::string& name, float y,
                        CtrlOpciones::Interruptor cual) {
    tg::Button& b =
        BotonConTexto(w, card, menu, tr, name, RectTransformDef::At({0.5f, 0.5f}, {0.f, y}, {620.f, 62.f}),
                      ui::kBotonOscuro, "", nullptr);
    if (GameObject* l = b.gameObject().FindChild(name + "Texto"))
        if (auto* rt = l->GetComponent<tg::RectTransform>()) {
            // The box with the tick takes the right end, so the label moves 40 to the left and
            // gives up 110 of its width. It is the mirror of what the language button does for its
            // flag.
            rt->SetAnchoredPosition({-40.f, 0.f});
            rt->SetSizeDelta({-110.f, -8.f});
        }
    tg::Image& caja = ui::Panel(w, b.gameObject(), name + "Caja",
                                RectTransformDef::At({1.f, 0.5f}, {-40.f, 0.f}, {44.f, 44.f}), kCaja, 8.f);
    caja.SetRaycastTarget(false);
    tg::Image& tick = ui::Panel(w, caja.gameObject(), name + "Marca", RectTransformDef::Fill(4.f), kVerde,
                                0.f, "icon_check");
    tick.SetRaycastTarget(false);
    GameObject& marca = tick.gameObject();
    // Indexed by the switch itself, so each value must be used for one switch; a second switch
    // with the same value would replace the first one's tick. The tick is a child of the box, and
    // hiding it leaves the empty box on view.
    opciones.marcas[size_t(cual)] = &marca;
    // The click does not touch the tick. It asks CtrlOpciones to change the option, which holds
    // the tick through `marcas` and can keep the two in step.
    b.onClick.push_back([o = tg::Ref<CtrlOpciones>(&opciones), cual] {
        if (o) o->Alternar(cual);
    });
    return b;
}

// The options: the effects volume, mute, full screen, the aim guide, the colour-blind marks and the
// language (the language chooser opens over it).
GameObject& PanelOpciones(tg::World& w, GameObject& canvas, CtrlMenuPrincipal& menu,
                          std::vector<Traducido>& paneles, tg::Button*& idioma) {
    GameObject* card = nullptr;
    GameObject& velo = Dialogo(w, canvas, "PanelOpciones", {720.f, 640.f}, &card);
    // The dialog starts inactive, while the canvas is active from the start; a component placed on
    // the dialog would wait until it is first opened.
    auto& opciones = canvas.AddComponent<CtrlOpciones>();  // on the canvas: it applies the options on load
    Traducido tr = Traducir(velo);
    Etiqueta(w, *card, tr, "TituloOpciones", {0.f, 262.f}, {520.f, 64.f}, 46.f, ui::kAcento, true);
    BotonCerrar(w, *card, menu, velo, "CerrarOpcionesBtn", {308.f, 262.f});
    Etiqueta(w, *card, tr, "VolumenTexto", {-200.f, 180.f}, {220.f, 50.f}, 28.f, ui::kBlanco, true);
    GameObject& sliderObj = ui::Nodo(w, *card, "VolumenSlider",
                                     RectTransformDef::At({0.5f, 0.5f}, {110.f, 180.f}, {380.f, 36.f}));
    // The range is 0 to 100 in whole steps, so CambiarVolumen receives a percentage and not a
    // fraction. The handler is attached after the slider is made, so the starting value of 100 is
    // not reported as a change by the player.
    auto& slider = sliderObj.AddComponent<tg::Slider>(tg::SliderDef{.minValue = 0.f,
                                                                    .maxValue = 100.f,
                                                                    .value = 100.f,
                                                                    .wholeNumbers = true,
                                                                    .handleSize = {36.f, 48.f}});
    opciones.volumen = &slider;
    slider.onValueChanged.push_back([o = tg::Ref<CtrlOpciones>(&opciones)](float v) {
        if (o) o->CambiarVolumen(v);
    });
    // The four switches are 72 apart and 62 high, which leaves 10 between them.
    Interruptor(w, *card, menu, tr, opciones, "SilencioToggle", 100.f, CtrlOpciones::kSilencio);
    Interruptor(w, *card, menu, tr, opciones, "PantallaCompletaToggle", 28.f,
                CtrlOpciones::kPantallaCompleta);
    Interruptor(w, *card, menu, tr, opciones, "GuiaTiroToggle", -44.f, CtrlOpciones::kGuiaTiro);
    Interruptor(w, *card, menu, tr, opciones, "DaltonicoToggle", -116.f, CtrlOpciones::kDaltonico);
    // Handed back through the reference parameter, because the chooser it opens is built after
    // this panel. The caller connects the two.
    idioma = &BotonConTexto(w, *card, menu, tr, "IdiomaOpcionesBtn",
                            RectTransformDef::At({0.5f, 0.5f}, {0.f, -200.f}, {620.f, 62.f}), ui::kBoton,
                            "icon_globe", nullptr);
    paneles.push_back(tr);
    velo.SetActive(false);
    return velo;
}

// ------------------------------------------------------------------ the scene

void ConstruirEscena(tg::World& w) {
    // Loaded before any panel, as the chooser needs the languages' names while it is built and
    // Rellenar needs the texts at the end. Messages from the loading go to the world's console.
    const TextosIdiomas textos = TextosIdiomas::Cargar(
        TextosIdiomas::CarpetaPorDefecto(), [&w](std::string_view line) { w.console().Engine(line); });

    // The name matters: the room entries look this object up by it to play the click.
    GameObject& ctrl = w.CreateObject("CtrlMenuPrincipal");
    auto& menu = ctrl.AddComponent<CtrlMenuPrincipal>();
    // Holds the name of a template, which RegistrarEscenaMenu registers before the scene can be
    // built.
    menu.ctrlJuegoGO = kPlantillaControladorJuego;
    const tg::Settings& s = tg::Services::Of(w).settings();
    // The addresses come from the settings, so a link is changed there and not in the code. They
    // are stored in the controller, whose methods the link buttons call by name.
    menu.PoliticasDePrivacidad = s.GetString("links.privacy");
    menu.PaginaWeb = s.GetString("links.web");
    menu.Facebook = s.GetString("links.facebook");
    menu.Instagram = s.GetString("links.instagram");
    menu.Twitter = s.GetString("links.twitter");
    menu.Youtube = s.GetString("links.youtube");
    menu.TikTok = s.GetString("links.tiktok");
    menu.Steam = s.GetString("links.steam");

    // The night stadium under a dark veil, behind every panel.
    GameObject& fondo = ui::Canvas(w, "CanvasFondo", -10);
    // Both background images leave touches alone. They are on a canvas of order -10, apart from
    // the panels, so they do not count among the children whose positions matter below.
    ui::Panel(w, fondo, "FondoEstadio", RectTransformDef::Fill(), {0.62f, 0.68f, 0.76f, 1.f}, 0.f,
              CuadroEstadio(1))
        .SetRaycastTarget(false);
    ui::Panel(w, fondo, "FondoVelo", RectTransformDef::Fill(), {0.02f, 0.05f, 0.08f, 0.58f})
        .SetRaycastTarget(false);

    // The panels, in the order the game controller expects: the main panel, the lobby and the room are
    // children 0, 1 and 2.
    GameObject& canvas = ui::Canvas(w, "Canvas");
    std::vector<Traducido> paneles;
    const Principal principal = PanelPrincipal(w, canvas, menu, paneles);
    const Lobby lobby = PanelLobby(w, canvas, menu, paneles);
    const Sala sala = PanelSala(w, canvas, menu, paneles);
    const Ajustes local = PanelAjustes(w, canvas, menu, paneles, true);
    const Ajustes unJugador = PanelAjustes(w, canvas, menu, paneles, false);
    const Sorteo sorteo = PanelSorteo(w, canvas, paneles);
    GameObject& redes = PanelRedes(w, canvas, menu, paneles);
    // Set by the call below through its reference parameter, so it can be used only after that
    // call.
    tg::Button* idiomaOpciones = nullptr;
    GameObject& opciones = PanelOpciones(w, canvas, menu, paneles, idiomaOpciones);
    // Built after the options, so the language chooser opens over them.
    GameObject& idiomas = PanelIdiomas(w, canvas, menu, textos, paneles);
    // The two dialogs opened from the main panel's own buttons come last. The order of these calls
    // is also the order of the canvas's children, so a new panel belongs after the first three.
    GameObject& salirJuego = PanelSalirJuego(w, canvas, menu, paneles);
    GameObject& comoJugar = PanelComoJugar(w, canvas, menu, paneles);
    // Connected here because a button and the panel it opens come from different builders, and the
    // buttons were made first. Two different buttons open the same language chooser.
    Abrir(*principal.idioma, idiomas);
    Abrir(*idiomaOpciones, idiomas);
    Abrir(*principal.redes, redes);
    Abrir(*principal.opciones, opciones);
    Abrir(*principal.salir, salirJuego);
    Abrir(*principal.comoJugar, comoJugar);

    // Runs after the last builder, when the list is complete; a panel added later than this would
    // keep its labels without words. Each panel's manager also goes to the controller, which needs
    // them to change the language afterwards.
    for (const Traducido& t : paneles) {
        Rellenar(t, textos);
        menu.idiomaManagersList.emplace_back(t.manager);
    }
    menu.MenuPrincipal = principal.panel;
    menu.CargarModoLocalBtn = principal.cargarLocal;
    menu.CargarModoUnJugadorBtn = principal.cargarUnJugador;
    menu.BanderaIdioma = principal.bandera;
    menu.MenuModoLocal = local.panel;
    menu.MenuModoUnJugador = unJugador.panel;
    menu.NombreP1Local = local.nombre1;
    // The second name exists in the local panel alone: the single-player panel leaves its pointer
    // null, and the controller has no field for it.
    menu.NombreP2Local = local.nombre2;
    menu.NombreP1UnJugador = unJugador.nombre1;
    // Copied in the order of the levels' values, which is the order PanelAjustes listed them in.
    // The local panel has no levels to copy.
    for (tg::Image* b : unJugador.niveles) menu.BotonesNivel.emplace_back(b);
    menu.inputNombreSala = lobby.nombreSala;
    menu.inputNickName = lobby.apodo;
    menu.inputCodigoSala = lobby.codigo;
    menu.PanelSalasUI = lobby.salas;
    menu.PanelJugadoresUI = sala.jugadores;
    menu.InfoSala = sala.info;
    menu.IniciarBtn = sala.iniciar;
    menu.CargarSalaBtn = sala.cargar;
    // The caption is stored apart from the panel that follows, since it lies inside it and is
    // shown in its own right.
    menu.SorteoText = sorteo.online;
    menu.MonedaGO = sorteo.panel;
    menu.PlayerGanador = sorteo.ganador;
    menu.PlayerPerdedor = sorteo.perdedor;
}

}  // namespace

// Registers the three things the scene depends on by name, then the scene. Registering builds no
// panel: ConstruirEscena runs when the scene is loaded, and the entry builders run when an entry
// is asked for, so by then the templates are in place.
void RegistrarEscenaMenu(tg::World& world) {
    RegistrarPlantillaControladorJuego(world);
    world.RegisterTemplate(kPlantillaSalaSlotUI, EntradaSala);
    world.RegisterTemplate(kPlantillaJugadorSlotUI, EntradaJugador);
    world.RegisterScene(kEscenaMenu, "menu", ConstruirEscena);
}

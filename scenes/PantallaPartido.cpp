#include "PantallaPartido.h"

#include "OcultarTras.h"
#include "Traduccion.h"
#include "Widgets.h"
#include "frontend/TextosIdiomas.h"
#include "match/CartelDosTiros.h"
#include "match/MedidasMesa.h"
#include "runtime/World.h"
#include "settings/AvisoNoGuardado.h"
#include "ui/Button.h"
#include "ui/DragArea.h"
#include "ui/Image.h"
#include "ui/Joystick.h"
#include "ui/Slider.h"

using tg::GameObject;
using tg::RectTransformDef;
using tg::Vec2;

namespace {

constexpr tg::Color kTransparente{0.f, 0.f, 0.f, 0.f};
constexpr tg::Color kContorno{0.02f, 0.04f, 0.06f, 0.85f};
constexpr tg::Color kCartelTransparente{0.05f, 0.08f, 0.11f, 0.38f};

// A name label of the scoreboard with one goal marker per possible goal (off until the match starts).
tg::Text& Marcador(tg::World& w, GameObject& canvas, const char* name, float anchorX, float x) {
    tg::Text& t =
        ui::Etiqueta(w, canvas, name, RectTransformDef::At({anchorX, 1.f}, {x, -34.f}, {300.f, 44.f}), name,
                     30.f, ui::kBlanco, true);
    // Names sit over the stands and the sand: a dark edge keeps them readable in every stadium.
    t.SetOutline(kContorno);
    for (int i = 0; i < 5; ++i) {
        const float mx = -60.f + 30.f * float(i);
        tg::Image& marker = ui::Panel(w, t.gameObject(), std::string(name) + "Gol" + std::to_string(i),
                                      RectTransformDef::At({0.5f, 0.f}, {mx, -14.f}, {24.f, 24.f}),
                                      {0.f, 0.f, 0.f, 0.45f}, 12.f);
        ui::Panel(w, marker.gameObject(), "Luz", RectTransformDef::Fill(3.f), kTransparente, 9.f,
                  "ball_football");
        marker.gameObject().SetActive(false);
    }
    return t;
}

// A sign in the middle of the screen: a panel with a headline and a text line, hidden at first. The
// panel is see-through and its words edged, so the balls a goal or a foul speaks of show beneath it.
GameObject& Cartel(tg::World& w, GameObject& canvas, const char* name, const std::string& titulo,
                   tg::Color color, tg::Text** texto) {
    tg::Image& p =
        ui::Panel(w, canvas, name, RectTransformDef::At({0.5f, 0.5f}, {0.f, 120.f}, {560.f, 150.f}),
                  kCartelTransparente, 24.f);
    p.SetRaycastTarget(false);
    ui::Etiqueta(w, p.gameObject(), std::string(name) + "Titulo",
                 RectTransformDef::At({0.5f, 1.f}, {0.f, -45.f}, {520.f, 70.f}), titulo, 56.f, color, true)
        .SetOutline(kContorno);
    tg::Text& t = ui::Etiqueta(w, p.gameObject(), std::string(name) + "Texto",
                               RectTransformDef::At({0.5f, 0.f}, {0.f, 38.f}, {520.f, 44.f}), "", 30.f);
    t.SetOutline(kContorno);
    if (texto) *texto = &t;
    p.gameObject().SetActive(false);
    return p.gameObject();
}

}  // namespace

PantallaPartido IniciarPantallaPartido(tg::World& w) {
    PantallaPartido p;
    // The interface, bottom to top: the drag area under everything, the controls, signs, the blocker.
    GameObject& canvas = ui::Canvas(w, "CanvasPartido");
    // The drag area is the first child of the canvas, so the widgets made later lie above it and
    // it gets the touches they leave. Making another widget before it would put that widget
    // beneath the whole-screen area.
    GameObject& area = ui::Nodo(w, canvas, "HandlerTouch", RectTransformDef::Fill());
    area.AddComponent<tg::DragArea>();
    tg::Image& handler =
        ui::Panel(w, canvas, "Handler", RectTransformDef::At({0.5f, 0.5f}, {0.f, -50.f}, {46.f, 46.f}),
                  {1.f, 1.f, 1.f, 0.55f}, 23.f);
    handler.SetRaycastTarget(false);
    p.canvas = &canvas;
    p.area = &area;
    p.handler = &handler.gameObject();
    p.player1Text = &Marcador(w, canvas, "Player1Text", 0.f, 190.f);
    p.player2Text = &Marcador(w, canvas, "Player2Text", 1.f, -190.f);
    return p;
}

void CompletarPantallaPartido(tg::World& w, PantallaPartido& p, tg::Behaviour& c, tg::Behaviour& guardar,
                              const std::string& salir, LlamadasPantalla llamadas) {
    GameObject& canvas = *p.canvas;
    // Shot controls (right): the vertical power slider and the strike button; change ball, 3D view.
    GameObject& sliderObj = ui::Nodo(w, canvas, "SliderPotencia",
                                     RectTransformDef::At({1.f, 0.f}, {-70.f, 300.f}, {56.f, 330.f}));
    auto& slider =
        sliderObj.AddComponent<tg::Slider>(tg::SliderDef{.minValue = 0.f,
                                                         .maxValue = mesa::kPotenciaMaxima,
                                                         .direction = tg::SliderDirection::BottomToTop,
                                                         .handleSize = {64.f, 30.f},
                                                         .fillColor = {1.f, 0.45f, 0.15f, 1.f}});
    tg::Button& golpear =
        ui::Boton(w, canvas, "GolpearBolaBtn", RectTransformDef::At({1.f, 0.f}, {-90.f, 80.f}, {150.f, 78.f}),
                  {0.85f, 0.25f, 0.2f, 1.f}, "icon_ball", "GO!");
    tg::Button& cambiar = ui::Boton(w, canvas, "CambiarBolaBtn",
                                    RectTransformDef::At({1.f, 0.f}, {-250.f, 80.f}, {140.f, 64.f}),
                                    ui::kBotonOscuro, "icon_refresh", "", nullptr);
    tg::Button& vista =
        ui::Boton(w, canvas, "Vista3DBttn", RectTransformDef::At({1.f, 1.f}, {-80.f, -110.f}, {110.f, 56.f}),
                  ui::kBotonOscuro, "", "3D", &c, "CambiarCamara");
    // In the 3D view dragging does not aim: a note under the view button says so while it is on.
    tg::Text& aviso3D = ui::Etiqueta(
        w, canvas, "Vista3DAviso", RectTransformDef::At({1.f, 1.f}, {-330.f, -162.f}, {620.f, 40.f}),
        "Solo para mirar: apunta en la vista de arriba", 26.f, ui::kBlanco, true);
    aviso3D.SetBestFit(true, 16.f, 26.f);
    aviso3D.SetAlignment(tg::UiHAlign::Right, tg::UiVAlign::Middle);
    aviso3D.SetOutline(kContorno);
    aviso3D.gameObject().SetActive(false);

    // Spin (bottom left): the joystick with its handle and the spin indicator.
    tg::Image& efecto =
        ui::Panel(w, canvas, "EfectoBola", RectTransformDef::At({0.f, 0.f}, {120.f, 120.f}, {170.f, 170.f}),
                  {1.f, 1.f, 1.f, 0.9f}, 85.f, "ball_solid");
    auto& joy = efecto.gameObject().AddComponent<tg::Joystick>(
        tg::JoystickDef{.deadZone = 0.1f, .handleRange = 0.7f});
    ui::Panel(w, efecto.gameObject(), "HandleJoystick",
              RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {44.f, 44.f}), {0.85f, 0.2f, 0.2f, 1.f}, 22.f)
        .SetRaycastTarget(false);
    joy.onDrag.push_back([efecto = llamadas.efecto](Vec2 in) {
        if (efecto) efecto(in.y, in.x);  // x: the vertical axis, y: the horizontal one
    });
    GameObject& indicador = ui::Nodo(w, canvas, "IndicadorEfecto",
                                     RectTransformDef::At({0.f, 0.f}, {120.f, 230.f}, {150.f, 36.f}));
    tg::Image& linea =
        ui::Panel(w, indicador, "LineaDePuntos", RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {110.f, 8.f}),
                  {1.f, 1.f, 1.f, 0.9f}, 4.f);
    tg::Image& izq = ui::Panel(w, indicador, "FlechaEfectoIzq",
                               RectTransformDef::At({0.5f, 0.5f}, {-30.f, 0.f}, {36.f, 36.f}), ui::kAcento,
                               0.f, "icon_back");
    tg::Image& drch = ui::Panel(w, indicador, "FlechaEfectoDrch",
                                RectTransformDef::At({0.5f, 0.5f}, {30.f, 0.f}, {36.f, 36.f}), ui::kAcento,
                                0.f, "icon_play");
    izq.gameObject().SetActive(false);
    drch.gameObject().SetActive(false);

    // Cue rotation (bottom, next to the spin) and the place-ball button (bottom centre).
    tg::Button& girarIzq =
        ui::Boton(w, canvas, "GirarIzqBtn", RectTransformDef::At({0.f, 0.f}, {290.f, 70.f}, {86.f, 70.f}),
                  ui::kBotonOscuro, "icon_rotate_left", "");
    tg::Button& girarDrch =
        ui::Boton(w, canvas, "GirarDrchBtn", RectTransformDef::At({0.f, 0.f}, {390.f, 70.f}, {86.f, 70.f}),
                  ui::kBotonOscuro, "icon_rotate_right", "");
    auto girar = llamadas.girarPalo;
    girarIzq.onPress.push_back([girar] {
        if (girar) girar(true, true);
    });
    girarIzq.onRelease.push_back([girar] {
        if (girar) girar(true, false);
    });
    girarDrch.onPress.push_back([girar] {
        if (girar) girar(false, true);
    });
    girarDrch.onRelease.push_back([girar] {
        if (girar) girar(false, false);
    });
    // Above the banner strip (320 x 50 at the bottom centre) and below the near touchline, so that it
    // never hides a ball being put down there. Dark, so that its green (valid) and red (invalid) label
    // reads at a glance.
    tg::Button& colocar = ui::Boton(w, canvas, "ButtonColocarBola",
                                    RectTransformDef::At({0.5f, 0.f}, {0.f, 89.f}, {260.f, 66.f}),
                                    ui::kBotonOscuro, "icon_check", "Colocar bola", &c, "SoltarBola");
    // Shown from the start: every ball finds it by name when it is created.

    // Top bar: pause and save.
    tg::Button& guardarBtn =
        ui::Boton(w, canvas, "BotonGuardar", RectTransformDef::At({0.5f, 1.f}, {80.f, -40.f}, {64.f, 56.f}),
                  ui::kBotonOscuro, "icon_save", "", &guardar, "GuardarDatos");
    guardarBtn.gameObject().SetActive(false);

    // Signs.
    tg::Text* golText = nullptr;
    tg::Text* silbatoText = nullptr;
    GameObject& golCartel = Cartel(w, canvas, "GolCartel", "GOOOL!", ui::kAcento, &golText);
    GameObject& silbatoCartel =
        Cartel(w, canvas, "SilbatoCartel", "FOUL", {1.f, 0.35f, 0.3f, 1.f}, &silbatoText);
    cartel_dos_tiros::Construir(w, silbatoCartel);
    GameObject& comenzado = Cartel(w, canvas, "PartidoComenzadoCartel", "KICK OFF", ui::kBlanco, nullptr);
    comenzado.AddComponent<OcultarTras>(2.0);

    // The final board: laurels, names in green and red with their goal counts, exit; then rate us.
    tg::Image& finalBoard = ui::Panel(w, canvas, "FinalPartidoCartel",
                                      RectTransformDef::At({0.5f, 0.5f}, {0.f, 30.f}, {720.f, 380.f}),
                                      {0.05f, 0.08f, 0.11f, 0.97f}, 28.f);
    ui::Etiqueta(w, finalBoard.gameObject(), "FinalTitulo",
                 RectTransformDef::At({0.5f, 1.f}, {0.f, -50.f}, {600.f, 70.f}), "FULL TIME", 52.f,
                 ui::kAcento, true);
    for (int i = 1; i <= 2; ++i) {
        const float x = i == 1 ? -180.f : 180.f;
        const std::string n = std::to_string(i);
        ui::Panel(w, finalBoard.gameObject(), "Laurel" + n,
                  RectTransformDef::At({0.5f, 0.5f}, {x, 30.f}, {110.f, 110.f}), {1.f, 1.f, 1.f, 0.35f}, 0.f,
                  "icon_trophy");
        tg::Text& nombre = ui::Etiqueta(w, finalBoard.gameObject(), "Player" + n + "Nombre",
                                        RectTransformDef::At({0.5f, 0.5f}, {x, -55.f}, {300.f, 50.f}), "",
                                        34.f, ui::kBlanco, true);
        nombre.SetOutline(kContorno);
        ui::Etiqueta(w, nombre.gameObject(), "Player" + n + "Goles",
                     RectTransformDef::At({0.5f, 0.f}, {0.f, -40.f}, {120.f, 60.f}), "0", 48.f, ui::kBlanco,
                     true)
            .SetOutline(kContorno);
    }
    ui::Boton(w, finalBoard.gameObject(), "SalirFinalBtn",
              RectTransformDef::At({0.5f, 0.f}, {0.f, 40.f}, {220.f, 60.f}), ui::kBoton, "icon_home", "Menu",
              &c, salir);
    finalBoard.gameObject().SetActive(false);
    tg::Image& califica =
        ui::Panel(w, canvas, "CalificanosCartel",
                  RectTransformDef::At({0.5f, 0.f}, {0.f, 110.f}, {520.f, 80.f}), ui::kPanel, 20.f);
    ui::Boton(w, califica.gameObject(), "CalificanosBtn",
              RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {480.f, 60.f}), ui::kAcento, "icon_star",
              "Rate TacoGol!", &c, "AbrirGooglePlay");
    califica.gameObject().SetActive(false);

    // While the pause menu is open a veil dims the match, its signs and boards included, and takes every
    // touch on it; only the pause button, which closes the menu again, and the menu itself lie above it.
    tg::Image& velo = ui::Panel(w, canvas, "VeloPausa", RectTransformDef::Fill(), {0.f, 0.f, 0.f, 0.55f});
    velo.gameObject().SetActive(false);
    tg::Button& pausaBtn =
        ui::Boton(w, canvas, "PausaBtn", RectTransformDef::At({0.5f, 1.f}, {0.f, -40.f}, {64.f, 56.f}),
                  ui::kBotonOscuro, "icon_pause", "", &c, "Pausa");

    // Pause menu.
    tg::Image& pausa =
        ui::Panel(w, canvas, "MenuPausa", RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {420.f, 300.f}),
                  ui::kPanel, 28.f);
    ui::Etiqueta(w, pausa.gameObject(), "PausaTitulo",
                 RectTransformDef::At({0.5f, 1.f}, {0.f, -50.f}, {380.f, 60.f}), "PAUSE", 44.f, ui::kBlanco,
                 true);
    tg::Button& continuar = ui::Boton(w, pausa.gameObject(), "ContinuarBtn",
                                      RectTransformDef::At({0.5f, 0.5f}, {0.f, -10.f}, {300.f, 62.f}),
                                      ui::kBoton, "icon_play", "Play", &c, "Pausa");
    continuar.SetGoesBack(true);
    pausaBtn.SetGoesBack(true);
    tg::Button& salirBtn = ui::Boton(w, pausa.gameObject(), "SalirBtn",
                                     RectTransformDef::At({0.5f, 0.5f}, {0.f, -90.f}, {300.f, 62.f}),
                                     {0.7f, 0.2f, 0.2f, 1.f}, "icon_home", "Menu", nullptr, "");
    // Leaving the match asks first, on a card over the pause menu; closing the pause menu drops it.
    tg::Image& confirmar = ui::Panel(w, pausa.gameObject(), "ConfirmarSalida", RectTransformDef::Fill(),
                                     {0.06f, 0.1f, 0.15f, 1.f}, 28.f);
    ui::Etiqueta(w, confirmar.gameObject(), "ConfirmarSalidaTitulo",
                 RectTransformDef::At({0.5f, 1.f}, {0.f, -60.f}, {390.f, 70.f}), "Leave the match?", 38.f,
                 ui::kBlanco, true);
    ui::Boton(w, confirmar.gameObject(), "ConfirmarSalirBtn",
              RectTransformDef::At({0.5f, 0.5f}, {0.f, -10.f}, {300.f, 62.f}), {0.7f, 0.2f, 0.2f, 1.f},
              "icon_home", "Leave", &c, salir);
    tg::Button& quedarse = ui::Boton(w, confirmar.gameObject(), "CancelarSalirBtn",
                                     RectTransformDef::At({0.5f, 0.5f}, {0.f, -90.f}, {300.f, 62.f}),
                                     ui::kBoton, "icon_back", "Stay", nullptr, "");
    quedarse.SetGoesBack(true);
    const auto mostrarConfirmacion = [o = tg::ObjectRef(&confirmar.gameObject())](bool mostrar) {
        if (o) o->SetActive(mostrar);
    };
    salirBtn.onClick.push_back([mostrarConfirmacion] { mostrarConfirmacion(true); });
    for (tg::Button* b : {&quedarse, &continuar, &pausaBtn})
        b->onClick.push_back([mostrarConfirmacion] { mostrarConfirmacion(false); });
    confirmar.gameObject().SetActive(false);
    pausa.gameObject().SetActive(false);

    // The blocker covers the screen (and takes every touch) while the table is set up.
    tg::Image& bloqueo =
        ui::Panel(w, canvas, "BloqueoPantalla", RectTransformDef::Fill(), {0.03f, 0.06f, 0.05f, 0.94f});
    ui::Panel(w, bloqueo.gameObject(), "BloqueoLogo",
              RectTransformDef::At({0.5f, 0.5f}, {0.f, 30.f}, {180.f, 180.f}), ui::kBlanco, 0.f, "logo");
    ui::Etiqueta(w, bloqueo.gameObject(), "BloqueoTexto",
                 RectTransformDef::At({0.5f, 0.5f}, {0.f, -100.f}, {500.f, 50.f}), "TacoGol", 40.f,
                 ui::kAcento, true);

    // The notices of a save that did or did not reach the disk, hidden until a saver shows one.
    AvisoNoGuardado::Construir(w, canvas);

    // The screen's own words follow the interface language (the match messages have their own rule).
    Traducido tr = Traducir(canvas);
    for (const char* label :
         {"GolCartelTitulo", "SilbatoCartelTitulo", "PartidoComenzadoCartelTitulo", "FinalTitulo",
          "PausaTitulo", "ContinuarBtnTexto", "SalirBtnTexto", "SalirFinalBtnTexto", "CalificanosBtnTexto",
          "GolpearBolaBtnTexto", "Vista3DAviso", "ConfirmarSalidaTitulo", "ConfirmarSalirBtnTexto",
          "CancelarSalirBtnTexto", "AvisoNoGuardadoTexto", "AvisoGuardadoTexto", cartel_dos_tiros::kFormato,
          "CartelPensandoTexto"})
        if (GameObject* o = canvas.FindDescendant(label))
            if (auto* t = o->GetComponent<tg::Text>()) tr.Add(*t);
    Rellenar(tr, TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(),
                                       [&w](std::string_view line) { w.console().Engine(line); }));

    p.sliderPotencia = &sliderObj;
    p.slider = &slider;
    p.golpear = &golpear;
    p.cambiar = &cambiar;
    p.vista3D = &vista;
    p.aviso3D = &aviso3D.gameObject();
    p.efectoBola = &efecto.gameObject();
    p.lineaDePuntos = &linea.gameObject();
    p.flechaIzq = &izq.gameObject();
    p.flechaDrch = &drch.gameObject();
    p.colocar = &colocar;
    p.guardar = &guardarBtn;
    p.girarIzq = &girarIzq;
    p.girarDrch = &girarDrch;
    p.pausaBtn = &pausaBtn;
    p.golCartel = &golCartel;
    p.golText = golText;
    p.silbatoCartel = &silbatoCartel;
    p.silbatoText = silbatoText;
    p.comenzado = &comenzado;
    p.finalBoard = &finalBoard.gameObject();
    p.califica = &califica.gameObject();
    p.pausa = &pausa.gameObject();
    p.veloPausa = &velo.gameObject();
    // The shot controls, the cue-turn buttons and the spin indicator appear when a shot is prepared.
    for (GameObject* o :
         {&sliderObj, &golpear.gameObject(), &cambiar.gameObject(), &vista.gameObject(), &efecto.gameObject(),
          &girarIzq.gameObject(), &girarDrch.gameObject(), &linea.gameObject()})
        o->SetActive(false);
}

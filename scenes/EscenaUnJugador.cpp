#include "EscenaUnJugador.h"

#include <array>

#include "ConsejosPantalla.h"
#include "ConstruccionPartido.h"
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

// The single-player match: the computer's reference frame on the football, its thinking sign, the 3D
// badge, the human and the computer as the two sides.
struct ModoUnJugador : PartesComunes {
    using Controlador = CtrlPartidoUnJugador;
    using Guardar = GuardarModoUnJugador;
    using Potencia = SliderPotenciaUnJugador;
    using Cambiar = BotonCambiarBolaUnJugador;
    using Touch = HandlerTouchUnJugador;
    using Arco = ArcoUnJugador;
    const char* Salir() const { return "SalirDeModo1Jugador"; }

    GameObject* punto = nullptr;
    GameObject* punto2 = nullptr;
    tg::Image* hud = nullptr;

    void TrasMesa(tg::World& w, const Mesa& mesa) {
        // The computer's reference frame rides on the football and turns toward goal 1 (-x) before
        // each shot.
        GameObject& referencia = w.CreateObject("ReferenciaFutbol", mesa.futbol);
        referencia.AddComponent<ReferenciaFutbol>().arco = mesa.arco1;
        punto = &w.CreateObject("PuntoFutbol", &referencia);
        punto->SetLocalPosition(kPuntoFutbol);
        punto2 = &w.CreateObject("PuntoFutbol2", &referencia);
        punto2->SetLocalPosition(kPuntoFutbol2);
    }

    void TrasPantalla(tg::World& w, const PantallaPartido& pantalla) {
        cartel_pensando::Construir(w, *pantalla.canvas);  // up while the computer thinks its shot
    }

    void Widgets(tg::World& w, const PantallaPartido& pantalla, tg::Behaviour&, tg::Behaviour&) {
        // The 3D overlay: a small badge over the table while the human aims (hidden by every strike).
        hud =
            &ui::Panel(w, *pantalla.canvas, "Hud3D",
                       tg::RectTransformDef::At({0.f, 1.f}, {420.f, -40.f}, {150.f, 40.f}), ui::kPanel, 12.f);
        hud->SetRaycastTarget(false);
        // The badge's words follow the interface language.
        Traducido badge = Traducir(hud->gameObject());
        badge.Add(ui::Etiqueta(w, hud->gameObject(), "Hud3DTexto", tg::RectTransformDef::Fill(),
                               "CONTRA LA IA", 22.f, ui::kAcento, true));
        Rellenar(badge, TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(),
                                              [&w](std::string_view line) { w.console().Engine(line); }));
    }

    std::array<LadoUnJugador*, 2> CrearLados(tg::World& w, Controlador& c) {
        auto& p1 = w.CreateObject("Player1").AddComponent<PlayerCtrlUnJugador>();
        auto& bot = w.CreateObject("PlayerBot").AddComponent<PlayerBot>();
        bot.NombrePlayer = "Player IA";  // the name the menu gives the computer in the toss
        bot.PuntoFutbol = punto;
        bot.PuntoFutbol2 = punto2;
        bot.BolasPosList0 = kLayouts[0];
        bot.BolasPosList1 = kLayouts[1];
        bot.BolasPosList2 = kLayouts[2];
        bot.ConstruirMesa = &ConstruirMesaParaSimular;  // the hard level thinks on a copy of this table
        c.player1 = &p1;
        c.playerBot = &bot;
        return {&p1, &bot};
    }

    void TrasCableado(Controlador& c, const Mesa&, const PantallaPartido& pantalla) {
        ConstruirConsejos(c.world(), pantalla, c);  // a new player's first match teaches the game
        c.HandlerTouch = pantalla.area;
        c.Hud3D = &hud->gameObject();
    }

    void TrasArcos(Arco& arco1, Arco& arco2, const Mesa& mesa) {
        arco1.BolasEnMesaTransform = mesa.bolasEnMesa;
        arco2.BolasEnMesaTransform = mesa.bolasEnMesa;
    }
};

void ConstruirEscena(tg::World& w) {
    ModoUnJugador modo;
    ConstruirPartido(w, modo);
}

}  // namespace

const std::vector<tg::Vec3>& LayoutBot(int indice) {
    return kLayouts[indice < 0 || indice > 2 ? 0 : indice];
}

void RegistrarEscenaUnJugador(tg::World& world) {
    RegistrarPlantillaBola<BolaUnJugador>(world, "BolaUnJugador");
    world.RegisterScene(kEscenaUnJugador, "solo", ConstruirEscena);
}

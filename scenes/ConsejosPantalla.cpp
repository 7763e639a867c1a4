#include "ConsejosPantalla.h"

#include "PantallaPartido.h"
#include "Traduccion.h"
#include "Widgets.h"
#include "frontend/DisposicionVertical.h"
#include "frontend/TextosIdiomas.h"
#include "match/ConsejosPartido.h"
#include "match/ControladorPartidoBase.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Image.h"

using tg::RectTransformDef;
using tg::Vec2;

namespace {

constexpr tg::Color kFondo{0.04f, 0.09f, 0.14f, 0.9f};

// The side of the card that faces what it speaks of, drawn as an accent edge.
enum Borde { kDerecha, kArriba, kAbajo };

struct Lugar {
    ConsejosPartido::Consejo consejo;
    Vec2 anchor;
    Vec2 pos;
    Vec2 size;
    Borde borde;
    const char* texto;  // the Spanish text; every language's is in assets/lang/
};

RectTransformDef RectBorde(Borde b) {
    switch (b) {
        case kDerecha:
            return {{1.f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {0.f, 0.f}, {6.f, -24.f}};
        case kArriba:
            return {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {-36.f, 6.f}};
        case kAbajo:
            break;
    }
    return {{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {-36.f, 6.f}};
}

// Beside their controls (PantallaPartido), on the 1280 x 720 reference canvas, clear of them in every
// window shape: the controls and these cards hold to the same window edges. The placing and aiming
// cards are moved next to their ball when they come up.
// clang-format off
const Lugar kLugares[] = {
    {ConsejosPartido::kColocar, {0.f, 0.f}, {640.f, 460.f}, {440.f, 84.f}, kAbajo,
     "Arrastra tu bola a un sitio libre de la zona iluminada"},
    {ConsejosPartido::kBotonColocar, {0.5f, 0.f}, {0.f, 184.f}, {480.f, 80.f}, kAbajo,
     "Luego pulsa el botón de abajo para dejarla"},
    {ConsejosPartido::kApuntar, {0.f, 0.f}, {640.f, 460.f}, {460.f, 84.f}, kAbajo,
     "Arrastra sobre la mesa para girar el taco alrededor de tu bola"},
    {ConsejosPartido::kPotencia, {1.f, 0.f}, {-330.f, 300.f}, {400.f, 96.f}, kDerecha,
     "Sube o baja la barra de potencia: más arriba, golpe más fuerte"},
    {ConsejosPartido::kEfecto, {0.f, 0.f}, {235.f, 330.f}, {430.f, 96.f}, kAbajo,
     "Mueve el joystick para dar efecto a la bola (si quieres)"},
    {ConsejosPartido::kGolpear, {1.f, 0.f}, {-330.f, 195.f}, {400.f, 84.f}, kAbajo, "Pulsa ¡TIRA! para golpear"},
    {ConsejosPartido::kFalta, {0.5f, 0.f}, {0.f, 205.f}, {660.f, 110.f}, kArriba,
     "Falta: tu bola debe tocar primero el balón, y ninguna bola de jugador puede entrar en un arco"},
    {ConsejosPartido::kDobleTurno, {0.5f, 0.f}, {0.f, 205.f}, {660.f, 110.f}, kArriba,
     "Tras una falta el rival tira dos veces seguidas"},
    {ConsejosPartido::kSaque, {0.5f, 0.f}, {0.f, 205.f}, {660.f, 110.f}, kArriba,
     "Saque: tras un gol el balón vuelve al centro y cada bola a donde se colocó"},
};
// clang-format on

}  // namespace

void ConstruirConsejos(tg::World& w, const PantallaPartido& p, ControladorPartidoBase& c) {
    tg::GameObject& raiz = ui::Nodo(w, *p.canvas, "Consejos", RectTransformDef::Fill());
    auto& consejos = raiz.AddComponent<ConsejosPartido>();
    consejos.Controlador = &c;
    Traducido tr = Traducir(raiz);
    // A portrait window leaves a wide empty band between the table and the controls: there the cards
    // grow, the ones beside a control in the middle of the band, the ones by a ball beside it.
    auto& vertical = raiz.AddComponent<DisposicionVertical>();
    vertical.AltoVertical = 1420.f;
    vertical.EscalaMaxima = 1.6f;
    for (const Lugar& l : kLugares) {
        const std::string nombre = ConsejosPartido::Nombre(l.consejo);
        tg::Image& card =
            ui::Panel(w, raiz, nombre, RectTransformDef::At(l.anchor, l.pos, l.size), kFondo, 18.f);
        card.SetRaycastTarget(false);  // a press on it still reaches the table or the control beneath
        ui::Panel(w, card.gameObject(), nombre + "Borde", RectBorde(l.borde), ui::kAcento, 3.f)
            .SetRaycastTarget(false);
        tg::Text& t = tr.Add(ui::Etiqueta(w, card.gameObject(), nombre + "Texto",
                                          RectTransformDef::Fill(12.f), l.texto, 26.f));
        t.SetWrap(true);
        t.SetBestFit(true, 14.f, 26.f);
        const bool porBola = l.consejo == ConsejosPartido::kColocar || l.consejo == ConsejosPartido::kApuntar;
        vertical.Agregar(card.gameObject(), porBola
                                                ? DisposicionVertical::Colocacion{l.anchor, l.pos}
                                                : DisposicionVertical::Colocacion{{0.5f, 0.f}, {0.f, 400.f}});
        card.gameObject().SetActive(false);
        consejos.Carteles[size_t(l.consejo)] = &card.gameObject();
    }
    // In the top bar, right of the pause and save buttons, where no control of the match lies.
    tg::Button& saltar = ui::Boton(w, raiz, ConsejosPartido::kSaltar,
                                   RectTransformDef::At({0.5f, 1.f}, {215.f, -40.f}, {180.f, 52.f}),
                                   ui::kBotonOscuro, "", "Saltar consejos", &consejos, "SaltarConsejos");
    if (tg::GameObject* label =
            saltar.gameObject().FindChild(std::string(ConsejosPartido::kSaltar) + "Texto"))
        tr.Add(*label->GetComponent<tg::Text>());
    saltar.gameObject().SetActive(false);
    consejos.Saltar = &saltar.gameObject();
    Rellenar(tr, TextosIdiomas::Cargar(TextosIdiomas::CarpetaPorDefecto(),
                                       [&w](std::string_view line) { w.console().Engine(line); }));
}

/*
 * Puts one icon per player on the match canvas and gives both, with the match controller, to a
 * single MarcasDaltonicas behaviour.
 */
#include "MarcasDaltonicasVista.h"

#include "PantallaPartido.h"
#include "Widgets.h"
#include "match/ControladorPartidoBase.h"
#include "match/MarcasDaltonicas.h"
#include "runtime/World.h"
#include "ui/Image.h"

using tg::RectTransformDef;

namespace {

// The marks are sized as shares of this side, so they scale with the icon.
constexpr float kLado = 32.f;

// Beside the name label, on the screen's outer edge (the label's own children are its goal markers).
tg::GameObject& Icono(tg::World& w, tg::GameObject& canvas, int lado) {
    const std::string n = "Player" + std::to_string(lado) + "Bola";
    const bool uno = lado == 1;
    // With centred rects, side 1's icon spans 6 to 38 units from the left edge, just clear of its
    // label, which starts at 40 (190 - 150); side 2 mirrors this.
    tg::Image& bola =
        ui::Panel(w, canvas, n,
                  RectTransformDef::At({uno ? 0.f : 1.f, 1.f}, {uno ? 22.f : -22.f, -34.f}, {kLado, kLado}),
                  ui::kBlanco, 0.f, "ball_solid");
    bola.SetRaycastTarget(false);
    if (uno) {
        // The radius is half the width (0.31 of 0.62), which makes the panel a disc; the smaller
        // disc inside it leaves the ring.
        tg::Image& anillo =
            ui::Panel(w, bola.gameObject(), n + "Anillo",
                      RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {kLado * 0.62f, kLado * 0.62f}),
                      ui::kBlanco, kLado * 0.31f);
        anillo.SetRaycastTarget(false);
        ui::Panel(w, anillo.gameObject(), n + "AnilloCentro",
                  RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {kLado * 0.4f, kLado * 0.4f}), ui::kBlanco,
                  kLado * 0.2f)
            .SetRaycastTarget(false);
    } else {
        ui::Panel(w, bola.gameObject(), n + "Banda",
                  RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, {kLado * 0.91f, kLado * 0.38f}), ui::kBlanco,
                  kLado * 0.106f)
            .SetRaycastTarget(false);
    }
    bola.gameObject().SetActive(false);
    return bola.gameObject();
}

}  // namespace

// Needs p.canvas already set, as IniciarPantallaPartido leaves it.
void ConstruirMarcasDaltonicas(tg::World& w, const PantallaPartido& p, ControladorPartidoBase& c) {
    auto& marcas = w.CreateObject("MarcasDaltonicas").AddComponent<MarcasDaltonicas>();
    marcas.Controlador = &c;
    // Side 1's icon goes first, side 2's second.
    marcas.Iconos = {&Icono(w, *p.canvas, 1), &Icono(w, *p.canvas, 2)};
}

/*
 * Puts a mark on each side's balls and tints the scoreboard icons to match, once Start has read
 * the option. Each frame Update walks the children of "BolasEnMesa" and compares each ball's owner
 * with the controller's two sides. The resulting index, 0 or 1, picks the mark, the colour slot
 * and the icon.
 */
#include "MarcasDaltonicas.h"

#include "BolaPartido.h"
#include "ControladorPartidoBase.h"
#include "app/Services.h"
#include "render/MeshRenderer.h"
#include "runtime/GameObject.h"
#include "settings/OpcionesJuego.h"
#include "ui/Image.h"

namespace {

constexpr tg::Color kBlancoBola{0.96f, 0.96f, 0.94f, 1.f};  // the white of a marked ball

void Pintar(tg::GameObject* o, tg::Color c) {
    if (auto* img = o ? o->GetComponent<tg::Image>() : nullptr) img->SetColor(c);
}

}  // namespace

void MarcasDaltonicas::Start() {
    activo_ = OpcionesJuego::Leer(tg::Services::Of(world()).prefs()).modoDaltonico;
    for (const tg::ObjectRef& icono : Iconos)
        if (icono) icono->SetActive(activo_);
    // The option is read only here, so a change made during the match has no effect on this
    // component.
    if (!activo_) SetEnabled(false);
}

void MarcasDaltonicas::Update(float) {
    ControladorPartidoBase* c = Controlador.get();
    tg::GameObject* mesa = c ? Find("BolasEnMesa") : nullptr;
    if (!mesa) return;
    const LadoPartido* lados[2] = {c->Lado1(), c->Lado2()};
    std::array<bool, 2> visto{};
    std::array<tg::Color, 2> colores{};
    for (tg::GameObject* b : mesa->children()) {
        const BolaPartido* bola = b->GetComponent<BolaPartido>();
        auto* r = bola ? b->GetComponentInChildren<tg::MeshRenderer>(true) : nullptr;
        if (!r) continue;
        const int lado = bola->Dueno() == lados[0] ? 0 : bola->Dueno() == lados[1] ? 1 : -1;
        if (lado < 0) continue;
        const char* marca = lado == 0 ? kAnillo : kRayas;
        // Checked every frame, because a repaint that replaces the material drops the mark; it is
        // written only when it differs.
        if (r->material().mainTexture != marca) r->material().mainTexture = marca;
        // The first ball found of a side gives its icon's colour.
        if (!visto[size_t(lado)]) colores[size_t(lado)] = r->material().color;
        visto[size_t(lado)] = true;
    }
    // The icons in the colour of their side's balls.
    for (size_t i = 0; i < 2; ++i) {
        tg::GameObject* icono = Iconos[i].get();
        // A side with no ball found this frame keeps the icon colour it had.
        if (!icono || !visto[i]) continue;
        tg::GameObject* marca = icono->child(0);
        if (i == 0) {
            Pintar(icono, colores[i]);
            Pintar(marca ? marca->child(0) : nullptr, colores[i]);
        } else {
            // Side 2's icon stays white and only its band takes the colour, like the striped ball.
            Pintar(icono, kBlancoBola);
            Pintar(marca, colores[i]);
        }
    }
}

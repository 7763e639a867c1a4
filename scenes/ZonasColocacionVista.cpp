/*
 * Draws translucent layers over the table and switches them to match the placement rules.
 * ConstruirZonasColocacion builds the pieces once, hands them to the component through its public
 * references and leaves their common node off. From then on Update asks the controller whether a
 * ball is being placed, and copies the active state of the trigger volumes onto the pieces. It
 * only reads those volumes and never changes them.
 */
#include "ZonasColocacionVista.h"

#include <string>

#include "Mesa.h"
#include "Pieza.h"
#include "match/ControladorPartidoBase.h"
#include "match/MedidasMesa.h"

using namespace mesa;
using tg::GameObject;
using tg::MeshKind;
using tg::Vec3;

namespace {

// A ball resting on the cloth therefore has its centre at y = 0.
constexpr float kSuelo = -kRadioBola;  // height of the cloth

tg::Material Velo(tg::Color c) {
    return tg::Material{.color = c, .unlit = true, .alpha = c.a};
}

// A flat translucent piece lying `alto` above the cloth (or above a cushion), casting no shadow.
GameObject& Capa(tg::World& w, GameObject* parent, const std::string& name, MeshKind kind, Vec3 pos,
                 Vec3 size, tg::Color color) {
    GameObject& o = Pieza(w, parent, name, kind, pos, size, Velo(color));
    o.GetComponent<tg::MeshRenderer>()->castShadows = false;
    return o;
}

}  // namespace

ZonasColocacionVista::ZonasColocacionVista(tg::Ref<ControladorPartidoBase> controlador, tg::ObjectRef circulo,
                                           tg::ObjectRef zonaP1, tg::ObjectRef zonaP2)
    : controlador_(std::move(controlador)),
      circulo_(std::move(circulo)),
      zonaP1_(std::move(zonaP1)),
      zonaP2_(std::move(zonaP2)) {}

// Hiding the parent node is enough to hide the pieces, so their own states are left stale and set
// again in the frame that shows them.
void ZonasColocacionVista::Update(float) {
    const bool colocando = controlador_ && controlador_->ColocacionEnPantalla();
    auto poner = [](const tg::ObjectRef& o, bool on) {
        // SetActive is called only on a real change, not every frame; an unset reference is
        // skipped.
        if (o && o->activeSelf() != on) o->SetActive(on);
    };
    poner(Vista, colocando);
    if (!colocando) return;
    // A half is open when its trigger volume is off.
    const bool cerrada1 = zonaP1_ && zonaP1_->activeSelf();
    // A missing volume counts as open, so its half is lit.
    const bool cerrada2 = zonaP2_ && zonaP2_->activeSelf();
    poner(LuzMitad1, !cerrada1);
    poner(SombraMitad1, cerrada1);
    poner(LuzMitad2, !cerrada2);
    poner(SombraMitad2, cerrada2);
    poner(SombraCirculo, circulo_ && circulo_->activeSelf());
    poner(SombraFondos, true);
}

void ConstruirZonasColocacion(tg::World& w, const Mesa& mesa, ControladorPartidoBase& controlador) {
    const tg::Color luz{1.f, 0.97f, 0.7f, 0.3f};
    const tg::Color sombra{0.02f, 0.03f, 0.05f, 0.5f};
    // The component sits on the root, not on the child node it switches off, so hiding the drawing
    // leaves its own object active.
    GameObject& raiz = w.CreateObject("ZonasColocacion", mesa.raiz);
    auto& vista = raiz.AddComponent<ZonasColocacionVista>(tg::Ref<ControladorPartidoBase>(&controlador),
                                                          mesa.circulo, mesa.zonaP1, mesa.zonaP2);
    GameObject& capas = w.CreateObject("ZonasColocacionVista", &raiz);
    vista.Vista = &capas;
    // The halves, goal line to the halfway line; the circle lies a little higher so it reads over them.
    const float yMitad = kSuelo + 0.004f, yCirculo = kSuelo + 0.008f;
    // Centred at a quarter of the length, each half runs from x = 0 to its goal line.
    const Vec3 mitad{kLargo * 0.5f, 1.f, kAncho};
    vista.LuzMitad1 =
        &Capa(w, &capas, "ZonaLuzMitad1", MeshKind::Plane, {-kLargo * 0.25f, yMitad, 0.f}, mitad, luz);
    vista.LuzMitad2 =
        &Capa(w, &capas, "ZonaLuzMitad2", MeshKind::Plane, {kLargo * 0.25f, yMitad, 0.f}, mitad, luz);
    vista.SombraMitad1 =
        &Capa(w, &capas, "ZonaSombraMitad1", MeshKind::Plane, {-kLargo * 0.25f, yMitad, 0.f}, mitad, sombra);
    vista.SombraMitad2 =
        &Capa(w, &capas, "ZonaSombraMitad2", MeshKind::Plane, {kLargo * 0.25f, yMitad, 0.f}, mitad, sombra);
    vista.SombraCirculo = &Capa(w, &capas, "ZonaSombraCirculo", MeshKind::Cylinder, {0.f, yCirculo, 0.f},
                                {2.f * kRadioCirculo, 0.002f, 2.f * kRadioCirculo}, sombra);
    // Always forbidden: the goal mouths (the cloth behind each goal line) and the tops of the cushions.
    GameObject& fondos = w.CreateObject("ZonaSombraFondos", &capas);
    vista.SombraFondos = &fondos;
    const float yBorde = kSuelo + kAltoBorde + 0.004f;
    const float largoTotal = kLargo + 2.f * kFondoArco + 2.f * kGrosorBorde;
    // Length of end cushion on each side of the goal mouth. With a width of 10 and a mouth of 4 it
    // is 3, centred at z = 3.5, so it covers 2 to 5 and meets the side cushion without overlapping
    // it.
    const float tramo = (kAncho - kAnchoArco) * 0.5f;
    // The sign s picks the end of the table (x) for the goal and end cushions, but the side (z)
    // for the long cushions.
    for (float s : {-1.f, 1.f}) {
        const char* lado = s < 0 ? "1" : "2";
        Capa(w, &fondos, std::string("ZonaSombraArco") + lado, MeshKind::Plane,
             {s * (kLargo + kFondoArco) * 0.5f, yMitad, 0.f}, {kFondoArco, 1.f, kAnchoArco}, sombra);
        Capa(w, &fondos, std::string("ZonaSombraBanda") + lado, MeshKind::Plane,
             {0.f, yBorde, s * (kAncho + kGrosorBorde) * 0.5f}, {largoTotal, 1.f, kGrosorBorde}, sombra);
        for (float sz : {-1.f, 1.f})
            Capa(w, &fondos, std::string("ZonaSombraFondo") + lado + (sz < 0 ? "S" : "N"), MeshKind::Plane,
                 {s * (kLargo + kGrosorBorde) * 0.5f, yBorde, sz * (kAnchoArco + tramo) * 0.5f},
                 {kGrosorBorde, 1.f, tramo}, sombra);
    }
    capas.SetActive(false);
}

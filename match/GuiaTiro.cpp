/*
 * Draws the aiming guide as rows of flat dots on the cloth. While the controller is aiming on this
 * screen and the option is on, Update has Calcular cast the selected ball along the cue and store
 * the result in tramo_, which Dibujar turns into an aim line, a ghost ball at the contact point
 * and the ways out. The dots are created once in Awake and afterwards only moved, shown or hidden.
 * Calcular reads the scene and Dibujar reads tramo_, so they must run in that order.
 */
#include "GuiaTiro.h"

#include <algorithm>
#include <cmath>

#include "ControladorPartidoBase.h"
#include "LadoPartido.h"
#include "MedidasMesa.h"
#include "app/Services.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"
#include "render/Material.h"
#include "render/MeshKind.h"
#include "render/MeshRenderer.h"
#include "runtime/World.h"
#include "settings/OpcionesJuego.h"

namespace {

constexpr float kAlcance = 12.f;         // beyond the table's diagonal
constexpr float kElevacion = 0.01f;      // the cast runs this far above the ball's centre, clear of the cloth
constexpr float kAlturaPuntos = 0.006f;  // dots lie this far above the cloth
constexpr float kPaso = 0.16f;           // between dots of the aim line
constexpr float kPasoSalida = 0.1f;
constexpr float kLargoSalida = 0.8f;
constexpr float kLargoDesvio = 0.45f;
// The counts match the longest rows that Fila can ask for: 0.45 / 0.1 gives 4 whole steps, plus
// the starting dot makes 5.
constexpr int kPuntosLinea = 64, kPuntosSalida = 8, kPuntosDesvio = 5;

// Direction on the table plane, at length 1: (3, 5, 4) becomes (0.6, 0, 0.8). A vector with almost
// no horizontal part gives exactly zero instead of a division by zero, and callers test for that.
tg::Vec3 Plano(tg::Vec3 v) {
    v.y = 0.f;
    const float l = glm::length(v);
    return l > 1e-4f ? v / l : tg::Vec3(0.f);
}

float RadioDe(const tg::GameObject& bola) {
    const auto* esfera = bola.GetComponent<tg::SphereCollider>();
    if (!esfera) return mesa::kRadioBola;
    const tg::Vec3 s = bola.lossyScale();
    // The largest axis scales the radius: 0.5 with scale (0.2, 0.3, 0.2) gives 0.15.
    return esfera->radius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

}  // namespace

void GuiaTiro::Awake() {
    tg::World& w = world();
    raiz_ = &w.CreateObject("PuntosGuia", &gameObject());
    auto punto = [&](const char* nombre, float diametro, const tg::Material& m) {
        tg::GameObject& o = w.CreateObject(nombre, raiz_);
        o.SetLocalScale({diametro, 0.002f, diametro});
        o.AddComponent<tg::MeshRenderer>(tg::MeshKind::Cylinder, m).castShadows = false;
        o.SetActive(false);
        return &o;
    };
    const tg::Material blanco = tg::Material::Unlit({1.f, 1.f, 1.f, 1.f});
    const tg::Material amarillo = tg::Material::Unlit({1.f, 0.85f, 0.2f, 1.f});
    for (int i = 0; i < kPuntosLinea; ++i) linea_.push_back(punto("PuntoGuia", 0.055f, blanco));
    for (int i = 0; i < kPuntosSalida; ++i) salida_.push_back(punto("PuntoSalida", 0.065f, amarillo));
    for (int i = 0; i < kPuntosDesvio; ++i) desvio_.push_back(punto("PuntoDesvio", 0.045f, blanco));
    fantasma_ = punto("FantasmaGuia", 2.f * mesa::kRadioBola,
                      tg::Material{.color = {1.f, 1.f, 1.f, 0.3f}, .unlit = true, .alpha = 0.3f});
    raiz_->SetActive(false);
}

void GuiaTiro::Update(float) {
    const bool apunta = Controlador && Controlador->ApuntaEnEstaPantalla();
    // The option is read when aiming begins, not on each frame, so a change made while aiming
    // counts from the next aim.
    if (apunta && !apuntaba_) activada_ = OpcionesJuego::Leer(tg::Services::Of(world()).prefs()).guiaTiro;
    apuntaba_ = apunta;
    // Order matters: Calcular uses Controlador unchecked, and the first test has already made sure
    // of it. Any failure empties the stretch, which hides the guide.
    if (!apunta || !activada_ || !Calcular()) tramo_ = {};
    Dibujar();
}

bool GuiaTiro::Calcular() {
    LadoPartido* lado = Controlador->LadoActivo();
    tg::GameObject* bola = lado ? lado->BolaSeleccionada.get() : nullptr;
    const tg::GameObject* palo = Controlador->PaloTransform.get();
    if (!bola || !palo) return false;
    const tg::Vec3 dir = Plano(palo->forward());
    if (dir == tg::Vec3(0.f)) return false;
    const float r = RadioDe(*bola);
    const tg::Vec3 inicio = bola->position();
    // The cast sphere has the ball's own radius, so the hit distance is how far its centre travels
    // before touching. The ball itself is passed along so that the cast does not stop on it.
    const auto hit = world().GetSystem<tg::PhysicsWorld>().SphereCast(inicio + tg::Vec3(0.f, kElevacion, 0.f),
                                                                      r, dir, kAlcance, bola);
    Tramo t;
    t.visible = true;
    t.bola = bola;
    t.inicio = inicio;
    t.fin = inicio + dir * (hit ? hit->distance : kAlcance);
    if (hit) {
        t.tocado = hit->object;
        t.contraBola = dynamic_cast<const tg::SphereCollider*>(hit->collider) != nullptr;
        if (t.contraBola) {
            // The struck ball leaves along the line between the two centres at contact.
            t.salida = Plano(hit->object->position() - t.fin);
            if (t.salida == tg::Vec3(0.f)) t.salida = dir;
            // What remains of the direction after removing the part given to the struck ball. With
            // dir (1, 0, 0) and salida (0.6, 0, 0.8) it is (0.64, 0, -0.48), so desvio becomes
            // (0.8, 0, -0.6). An almost full hit leaves too little to draw.
            const tg::Vec3 tangente = dir - glm::dot(dir, t.salida) * t.salida;
            if (glm::length(tangente) > 0.05f) t.desvio = glm::normalize(tangente);
        } else {
            const tg::Vec3 n = Plano(hit->normal);
            // Mirror reflection: (0.6, 0, 0.8) against a normal of (0, 0, -1) leaves as (0.6, 0,
            // -0.8). A vertical normal has no side to reflect from, so the path turns straight
            // back.
            t.salida = n == tg::Vec3(0.f) ? -dir : Plano(dir - 2.f * glm::dot(dir, n) * n);
        }
    }
    tramo_ = t;
    return true;
}

void GuiaTiro::Fila(std::vector<tg::GameObject*>& puntos, tg::Vec3 desde, tg::Vec3 dir, float largo,
                    float paso) {
    // A length of zero or less, as when the ball already touches its target, shows no dots. Dots
    // beyond n are switched off, which also clears those left from a longer row.
    const int n = largo > 0.f ? std::min(int(puntos.size()), int(largo / paso) + 1) : 0;
    for (int i = 0; i < int(puntos.size()); ++i) {
        const bool on = i < n;
        if (on) puntos[i]->SetPosition(desde + dir * (paso * float(i)));
        if (puntos[i]->activeSelf() != on) puntos[i]->SetActive(on);
    }
}

void GuiaTiro::Dibujar() {
    const Tramo& t = tramo_;
    if (raiz_->activeSelf() != t.visible) raiz_->SetActive(t.visible);
    if (!t.visible) return;
    const float r = RadioDe(*t.bola);
    const tg::Vec3 dir = Plano(t.fin - t.inicio);
    const float largo = glm::length(t.fin - t.inicio);
    const tg::Vec3 suelo(0.f, -r + kAlturaPuntos, 0.f);
    // From the ball's edge, so no dot covers it, to where it would touch; spread out over a long way.
    const float desde = r * 1.25f;
    // 64 dots at 0.16 cover about 10.2. A 12-long line widens the step to 0.1875, so the dots
    // still reach the end.
    const float paso = std::max(kPaso, (largo - desde) / float(linea_.size()));
    Fila(linea_, t.inicio + suelo + dir * desde, dir, largo - desde, paso);
    fantasma_->SetActive(t.tocado != nullptr);
    if (t.tocado) fantasma_->SetPosition(t.fin + suelo + tg::Vec3(0.f, 0.001f, 0.f));
    if (t.contraBola) {
        // Each line as long as the share of the speed its ball takes: the struck ball the more, the
        // fuller the hit; the aimed ball the more, the thinner.
        const float lleno = std::clamp(glm::dot(dir, t.salida), 0.f, 1.f);
        const tg::Vec3 centro = t.tocado->position();
        // At a fullness of 0.6 this line is 0.48 long and the deviation 0.36. The floor of 0.3
        // keeps a thin hit visible at 0.24.
        Fila(salida_, centro + suelo + t.salida * (r * 1.25f), t.salida, kLargoSalida * std::max(lleno, 0.3f),
             kPasoSalida);
        Fila(desvio_, t.fin + suelo + t.desvio * (r * 1.25f), t.desvio,
             t.desvio == tg::Vec3(0.f) ? 0.f : kLargoDesvio * std::sqrt(1.f - lleno * lleno), kPasoSalida);
        return;
    }
    // A cushion sends the aimed ball back; nothing touched within reach shows no way out.
    Fila(salida_, t.fin + suelo + t.salida * (r * 1.25f), t.salida, t.tocado ? kLargoSalida : 0.f,
         kPasoSalida);
    // The zero length switches off deviation dots left from an earlier aim at a ball.
    Fila(desvio_, t.fin, t.desvio, 0.f, kPasoSalida);
}

#include "SimuladorTiro.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "EfectoBola.h"
#include "match/MedidasMesa.h"
#include "physics/Body.h"
#include "physics/SphereCollider.h"
#include "runtime/Behaviour.h"
#include "runtime/World.h"

namespace {

// The clock runs in steps of this many seconds between checks that everything is at rest (m/s).
constexpr double kTramo = 0.1;
constexpr float kVelocidadReposo = 0.005f;

// What happened during one simulated shot, written by the sensors as the physics reports it.
struct Hechos {
    int tirador = 0;
    const tg::GameObject* golpeada = nullptr;
    std::unordered_map<const tg::GameObject*, int> duenos;  // player ball -> its side
    bool primerContacto = false;
    bool rivalPrimero = false;
    bool tocoBalon = false;
    bool bolaEnArco = false;
    int arcoDelGol = -1;  // the side whose goal the football entered first
};

// On every player ball: the football touched by the shooter, and the struck ball's first contact.
class SensorBola : public tg::Behaviour {
  public:
    Hechos* hechos = nullptr;

    void OnCollisionEnter(tg::GameObject& other) override {
        Hechos& h = *hechos;
        const auto propio = h.duenos.find(&gameObject());
        if (propio == h.duenos.end() || propio->second != h.tirador) return;
        const bool futbol = other.tag() == "BolaFutbol";
        if (futbol) h.tocoBalon = true;
        if (&gameObject() != h.golpeada || h.primerContacto) return;
        const auto otra = h.duenos.find(&other);
        if (!futbol && otra == h.duenos.end()) return;  // a cushion or a post
        h.primerContacto = true;
        if (!futbol && otra->second != h.tirador) h.rivalPrimero = true;
    }
};

// In each goal net: the football scoring (the first time only: a goal closes once it has scored) and
// any player ball entering.
class SensorArco : public tg::Behaviour {
  public:
    Hechos* hechos = nullptr;
    int defensor = 0;

    void OnTriggerEnter(tg::GameObject& other) override {
        Hechos& h = *hechos;
        if (other.tag() == "BolaFutbol") {
            if (h.arcoDelGol < 0) h.arcoDelGol = defensor;
        } else if (h.duenos.count(&other)) {
            h.bolaEnArco = true;
        }
    }
};

// The struck ball's side spin, by the match's rule, for as long as a strike's spin lasts.
class GiroSimulado : public tg::Behaviour {
  public:
    float valor = 0.f;

    void FixedUpdate() override {
        if (world().time() >= efecto::kDuracion) return;
        if (auto* body = gameObject().GetComponent<tg::Body>())
            body->SetAngularVelocity(efecto::Giro(body->angularVelocity(), gameObject().up(), valor));
    }
};

// Puts a body into play as the kick-off does: solid, moving, under gravity.
void EnJuego(tg::GameObject& o) {
    if (auto* col = o.GetComponent<tg::SphereCollider>()) col->SetTrigger(false);
    if (auto* body = o.GetComponent<tg::Body>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
}

float DistanciaASegmento(tg::Vec3 p, tg::Vec3 a, tg::Vec3 b) {
    p.y = a.y = b.y = 0.f;
    const tg::Vec3 ab = b - a;
    const float largo2 = glm::dot(ab, ab);
    const float t = largo2 > 0.f ? glm::clamp(glm::dot(p - a, ab) / largo2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

SimuladorTiro::SimuladorTiro(ConstructorMesaSimulada construir, uint64_t semilla)
    : construir_(std::move(construir)), semilla_(semilla) {}

tg::Vec3 SimuladorTiro::CentroArco(int lado) {
    return {(lado == 0 ? -0.5f : 0.5f) * mesa::kLargo, 0.f, 0.f};
}

ResultadoTiro SimuladorTiro::Simular(const EstadoMesa& estado, const CandidatoTiro& tiro) const {
    tg::World w(semilla_);
    w.console().SetEcho(false);
    const MesaSimulada m = construir_(w);
    Hechos h;
    h.tirador = estado.tirador;

    std::vector<tg::GameObject*> bolas;
    for (size_t i = 0; i < estado.bolas.size(); ++i) {
        tg::GameObject& b = w.CreateObject("BolaSimulada" + std::to_string(i), m.bolasEnMesa);
        m.prepararBola(w, b);
        b.SetPosition(estado.bolas[i].posicion);
        EnJuego(b);
        b.AddComponent<SensorBola>().hechos = &h;
        h.duenos[&b] = estado.bolas[i].dueno;
        bolas.push_back(&b);
    }
    m.futbol->SetPosition(estado.futbol);
    m.futbol->SetActive(true);
    EnJuego(*m.futbol);
    int lado = 0;
    for (tg::GameObject* red : {m.redArco1, m.redArco2}) {
        auto& s = red->AddComponent<SensorArco>();
        s.hechos = &h;
        s.defensor = lado++;
    }

    const bool valido = tiro.bola >= 0 && size_t(tiro.bola) < bolas.size() &&
                        estado.bolas[size_t(tiro.bola)].dueno == estado.tirador;
    tg::Vec3 dir{tiro.direccion.x, 0.f, tiro.direccion.z};
    if (valido && glm::length(dir) > 0.f) {
        h.golpeada = bolas[size_t(tiro.bola)];
        if (auto* body = h.golpeada->GetComponent<tg::Body>())
            body->AddForce(glm::normalize(dir) * glm::clamp(tiro.potencia, 0.f, mesa::kPotenciaMaxima),
                           tg::ForceMode::Force);
        if (tiro.efecto != 0.f)
            bolas[size_t(tiro.bola)]->AddComponent<GiroSimulado>().valor = glm::clamp(tiro.efecto, -1.f, 1.f);
    }
    // Six seconds, as the match waits; once everything lies still nothing more can happen, so the rest
    // of the time is skipped.
    std::vector<tg::Body*> cuerpos;
    for (tg::GameObject* b : bolas) cuerpos.push_back(b->GetComponent<tg::Body>());
    cuerpos.push_back(m.futbol->GetComponent<tg::Body>());
    const auto quieto = [](const tg::Body* c) {
        return !c ||
               (glm::length(c->velocity()) < kVelocidadReposo && glm::length(c->angularVelocity()) < 1.f);
    };
    for (double t = 0.0; t < kDuracion - 1e-9; t += kTramo) {
        w.AdvanceSeconds(kTramo);
        if (std::all_of(cuerpos.begin(), cuerpos.end(), quieto)) break;
    }

    ResultadoTiro r;
    r.gol = h.arcoDelGol >= 0 && h.arcoDelGol != estado.tirador;
    r.golEnContra = h.arcoDelGol == estado.tirador;
    r.bolaEnArco = h.bolaEnArco;
    r.rivalPrimero = h.rivalPrimero;
    r.tocoBalon = h.tocoBalon;
    r.hechos = HechosTiro{.golEnContra = r.golEnContra,
                          .falta = r.bolaEnArco || r.rivalPrimero,
                          .tocoBalon = r.tocoBalon,
                          .golesAntes = 0,
                          .golesAhora = r.gol ? 1 : 0,
                          .dobleTurno = estado.dobleTurno,
                          .modo = ModoPartido::UnJugador};
    r.veredicto = JuzgarTiro(r.hechos);
    r.futbolFinal = m.futbol->position();
    for (tg::GameObject* b : bolas) r.bolasFinal.push_back(b->position());
    const tg::Vec3 propio = CentroArco(estado.tirador);
    for (size_t i = 0; i < bolas.size(); ++i)
        if (estado.bolas[i].dueno == estado.tirador &&
            DistanciaASegmento(r.bolasFinal[i], r.futbolFinal, propio) < 2.f * mesa::kRadioBola)
            r.arcoCubierto = true;
    tg::Vec3 aRival = r.futbolFinal - CentroArco(1 - estado.tirador);
    aRival.y = 0.f;
    r.distanciaArcoRival = glm::length(aRival);
    return r;
}

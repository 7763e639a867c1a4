#include "CuerposRed.h"

#include <algorithm>
#include <vector>

#include "ControladorPartido.h"
#include "EnlaceRed.h"
#include "IdentidadesRed.h"
#include "LlamadasPartido.h"
#include "PlayerCtrl.h"
#include "match/Colocacion.h"
#include "net/NetClient.h"
#include "physics/Body.h"
#include "physics/SphereCollider.h"
#include "runtime/World.h"

namespace {
using tg::net::NetBodyState;

tg::net::NetVec3 ARed(tg::Vec3 v) {
    return {v.x, v.y, v.z};
}
tg::Vec3 DeRed(const tg::net::NetVec3& v) {
    return {v.x, v.y, v.z};
}
// The wire's message for body states: id, position, rotation, velocity, spin for each body, and a
// little framing with the sender's clock for the message.
constexpr size_t kBytesPorCuerpo = 4 + 12 + 16 + 12 + 12;
constexpr size_t kBytesPorMensaje = 16 + 8;
// Streamed states older than this after a rest spot are the shot that just ended, arriving late.
constexpr double kSilencioTrasReposo = 1.0;
// Seconds past the newest streamed state after which the stream is taken as ended.
constexpr double kFinDeFlujo = 0.5;
}  // namespace

CuerposRed::CuerposRed() = default;

void CuerposRed::Awake() {
    CtrlPartido = gameObject().GetComponent<ControladorPartido>();
}

void CuerposRed::EmpezarTiro() {
    transmitiendo_ = true;
    ultimoEnvio_ = -1.0;
}

void CuerposRed::Update(float) {
    ControladorPartido* c = CtrlPartido.get();
    if (!c) return;
    // The client that places streams its ball as it moves, and the striker the whole table.
    const bool colocando = !c->BolasPosicionadas && c->Activo() && !c->playerActivo->PlayerBolasPosicionadas;
    if ((transmitiendo_ && c->Activo()) || colocando) {
        fotos_.clear();  // this client moves the bodies now
        if (ultimoEnvio_ < 0.0 || world().time() - ultimoEnvio_ >= kIntervalo - 1e-6) Transmitir(colocando);
    } else {
        Mostrar();
    }
}

void CuerposRed::Transmitir(bool soloSeleccionada) {
    tg::net::NetClient* cliente = EnlaceRed::Cliente(world());
    ControladorPartido* c = CtrlPartido.get();
    if (!cliente || !c) return;
    ultimoEnvio_ = world().time();
    std::vector<NetBodyState> estados;
    auto anadir = [&](tg::GameObject& o) {
        if (!o.networkId()) return;
        NetBodyState s;
        s.id = int32_t(o.networkId());
        s.position = ARed(o.position());
        const tg::Quat q = o.rotation();
        s.rotation = {q.x, q.y, q.z, q.w};
        if (auto* body = o.GetComponent<tg::Body>()) {
            s.velocity = ARed(body->velocity());
            s.angularVelocity = ARed(body->angularVelocity());
        }
        estados.push_back(s);
    };
    if (soloSeleccionada) {
        // While placing, only the ball under the finger moves.
        if (c->playerActivo && c->playerActivo->BolaSeleccionada) anadir(*c->playerActivo->BolaSeleccionada);
    } else {
        for (tg::GameObject* b : FindObjectsWithTag("Bola")) anadir(*b);
        if (c->BolaFutbol && c->BolaFutbol->activeInHierarchy()) anadir(*c->BolaFutbol);
    }
    // Even with nothing to move (no ball under the finger) the clock goes out.
    cliente->SendBodyStates(estados, world().time());
    bytes_ += estados.size() * kBytesPorCuerpo + kBytesPorMensaje;
    ++mensajes_;
}

void CuerposRed::EnviarReposo() {
    ControladorPartido* c = CtrlPartido.get();
    EnlaceRed* e = c ? c->enlace() : nullptr;
    transmitiendo_ = false;
    if (!c || !e) return;
    c->DetenerMesa();
    for (tg::GameObject* b : FindObjectsWithTag("Bola"))
        if (b->networkId()) e->Enviar(llamadas::kEstadoReposo, int32_t(b->networkId()), ARed(b->position()));
    if (c->BolaFutbol && c->BolaFutbol->activeInHierarchy())
        e->Enviar(llamadas::kEstadoReposo, red::kBolaFutbol, ARed(c->BolaFutbol->position()));
}

void CuerposRed::Recibir(double tiempo, std::span<const NetBodyState> bodies) {
    ControladorPartido* c = CtrlPartido.get();
    if (!c || c->Activo()) return;
    if (world().time() < quietoHasta_) return;
    Foto f;
    f.tiempo = tiempo;
    if (!std::isfinite(f.tiempo)) return;
    for (const NetBodyState& s : bodies) f.cuerpos[s.id] = s;
    if (!fotos_.empty() && f.tiempo <= fotos_.back().tiempo) return;  // older than what is shown
    const double desfase = world().time() - f.tiempo;
    // A new stream, or a sender whose clock jumped: start again.
    if (!conDesfase_ || fotos_.empty() || std::abs(desfase - desfase_) > 5.0) {
        desfase_ = desfase;
        conDesfase_ = true;
    } else {
        desfase_ = std::min(desfase_, desfase);
    }
    fotos_.push_back(std::move(f));
    while (fotos_.size() > 64) fotos_.pop_front();
}

void CuerposRed::Mostrar() {
    if (fotos_.empty()) return;
    const double t = world().time() - desfase_ - kRetraso;
    // A stream that stopped a while ago is over: what comes next is a rest spot or a new stream.
    if (t > fotos_.back().tiempo + kFinDeFlujo) {
        fotos_.clear();
        return;
    }
    // The two states around t (or the newest, held, when none is newer).
    while (fotos_.size() > 2 && fotos_[1].tiempo <= t) fotos_.pop_front();
    const Foto& a = fotos_.front();
    const Foto* b = fotos_.size() > 1 ? &fotos_[1] : nullptr;
    float u = 0.f;
    if (b && b->tiempo > a.tiempo) u = float(std::clamp((t - a.tiempo) / (b->tiempo - a.tiempo), 0.0, 1.0));
    if (t < a.tiempo) u = 0.f;
    for (const auto& [id, sa] : a.cuerpos) {
        tg::GameObject* o = world().FindByNetworkId(uint32_t(id));
        if (!o || (o->tag() != "Bola" && o->tag() != "BolaFutbol")) continue;
        NetBodyState s = sa;
        if (b)
            if (auto it = b->cuerpos.find(id); it != b->cuerpos.end()) {
                const NetBodyState& sb = it->second;
                const tg::Vec3 p = glm::mix(DeRed(sa.position), DeRed(sb.position), u);
                s.position = ARed(p);
                const tg::Quat qa(sa.rotation.w, sa.rotation.x, sa.rotation.y, sa.rotation.z);
                const tg::Quat qb(sb.rotation.w, sb.rotation.x, sb.rotation.y, sb.rotation.z);
                const tg::Quat q = glm::slerp(qa, qb, u);
                s.rotation = {q.x, q.y, q.z, q.w};
                s.velocity = ARed(glm::mix(DeRed(sa.velocity), DeRed(sb.velocity), u));
            }
        const tg::Vec3 p = DeRed(s.position);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        o->SetPosition(p);
        const tg::Quat q(s.rotation.w, s.rotation.x, s.rotation.y, s.rotation.z);
        if (std::isfinite(q.w) && glm::length(q) > 0.5f) o->SetRotation(glm::normalize(q));
        if (auto* body = o->GetComponent<tg::Body>(); body && !body->isKinematic()) {
            body->SetVelocity(DeRed(s.velocity));
            body->SetAngularVelocity({0.f, 0.f, 0.f});
        }
    }
}

void CuerposRed::Reposo(tg::GameObject& o, tg::Vec3 posicion) {
    fotos_.clear();
    conDesfase_ = false;
    quietoHasta_ = world().time() + kSilencioTrasReposo;
    if (auto* body = o.GetComponent<tg::Body>()) body->Halt();
    o.SetPosition(posicion);
    if (o.tag() == "BolaFutbol" && !colocacion::EnArco(o))
        if (auto* col = o.GetComponent<tg::SphereCollider>()) col->SetEnabled(true);
}

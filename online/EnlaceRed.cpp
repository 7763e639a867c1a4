#include "EnlaceRed.h"

#include <algorithm>
#include <cmath>

#include "Bola.h"
#include "ControladorPartido.h"
#include "CuerposRed.h"
#include "IdentidadesRed.h"
#include "PlayerCtrl.h"
#include "net/NetClient.h"
#include "net/NetSystem.h"
#include "runtime/World.h"

namespace {
tg::net::NetVec3 ARed(tg::Vec3 v) {
    return {v.x, v.y, v.z};
}
// The controller's class while a member who came back waits for the match's snapshot.
constexpr const char* kClaseEsperandoEstado = "ControladorPartidoEsperandoEstado";
}  // namespace

tg::net::NetClient* EnlaceRed::Cliente(const tg::World& world) {
    auto* sistema = world.FindSystem<tg::net::NetSystem>();
    return sistema ? sistema->client() : nullptr;
}

EnlaceRed* EnlaceRed::De(const tg::World& world) {
    tg::GameObject* o = world.Find("ControladorPartido");
    return o ? o->GetComponent<EnlaceRed>() : nullptr;
}

void EnlaceRed::Registrar(tg::net::NetClient& client) {
    tg::net::RemoteMethods& m = client.methods();
    using C = ControladorPartido;
    const char* k = "ControladorPartido";
    m.Add(k, "SetEstadio", &C::SetEstadio);
    m.Add(k, "SetGolesParaGanar", &C::SetGolesParaGanar);
    m.Add(k, "SetNumBolas", &C::SetNumBolas);
    m.Add(k, "SetGolesActuales", &C::SetGolesActuales);
    m.Add(k, "SetDatosBolas", &C::SetDatosBolas);
    m.Add(k, "SetMaterials", &C::SetMaterials);
    m.Add(k, "ComenzarPartido", &C::ComenzarPartido);
    m.Add(k, "SaqueDelMedio", &C::SaqueDelMedio);
    // The turn change and keep are the core's, applied as this controller.
    using Paso = void (C::*)();
    m.Add(k, "PasarTurno", static_cast<Paso>(&C::PasarTurno));
    m.Add(k, "ConservarTurno", static_cast<Paso>(&C::ConservarTurno));
    m.Add(k, "Gol", &C::Gol);
    m.Add(k, "AnularGol", &C::AnularGol);
    m.Add(k, "GolEnContra", &C::GolEnContra);
    m.Add(k, "Falta", &C::Falta);
    m.Add(k, "Falta2", &C::Falta2);
    m.Add(k, "ActiveFutbol", &C::ActiveFutbol);
    m.Add(k, "ComprobarGanador", &C::ComprobarGanador);
    m.Add(k, "Player1BolasPosM", &C::Player1BolasPosM);
    m.Add(k, "Player2BolasPosM", &C::Player2BolasPosM);
    m.Add(k, "DarDobleTurnoAP1", &C::DarDobleTurnoAP1);
    m.Add(k, "DarDobleTurnoAP2", &C::DarDobleTurnoAP2);
    m.Add(k, "EstadoReposo", &C::EstadoReposo);
    // The snapshot of the match for a member who came back, under both names of the controller: the
    // one it answers while it waits for the snapshot takes nothing else.
    for (const char* clase : {k, kClaseEsperandoEstado}) {
        m.Add(clase, "EstadoPartido", &C::EstadoPartido);
        m.Add(clase, "EstadoFutbol", &C::EstadoFutbol);
        m.Add(clase, "EstadoBola", &C::EstadoBola);
        m.Add(clase, "FinEstado", &C::FinEstado);
    }
    m.Add("Bola", "EstablecerPlayer", &Bola::EstablecerPlayer);
    m.Add("Bola", "EstablecerPosicion", &Bola::EstablecerPosicion);
}

void EnlaceRed::Awake() {
    // The fixed identities, whether or not a room is there.
    if (auto* c = gameObject().GetComponent<ControladorPartido>()) {
        gameObject().SetNetworkId(uint32_t(red::kControladorPartido));
        if (tg::GameObject* p1 = Find("Player1")) p1->SetNetworkId(uint32_t(red::kPlayer1));
        if (tg::GameObject* p2 = Find("Player2")) p2->SetNetworkId(uint32_t(red::kPlayer2));
        if (c->BolaFutbol) c->BolaFutbol->SetNetworkId(uint32_t(red::kBolaFutbol));
    }
}

void EnlaceRed::Enlazar() {
    tg::net::NetClient* client = Cliente(world());
    auto* c = gameObject().GetComponent<ControladorPartido>();
    if (!client || !c || escuchando_) return;
    Registrar(*client);
    client->objects().Bind(red::kControladorPartido, "ControladorPartido", c);
    enlazados_.push_back(red::kControladorPartido);
    client->AddListener(this);
    escuchando_ = true;
}

void EnlaceRed::Start() {
    // Every object of the scene is awake: the calls that waited for the scene go on.
    if (tg::net::NetClient* client = Cliente(world()); client && escuchando_) client->SceneReady();
}

void EnlaceRed::OnDestroy() {
    tg::net::NetClient* client = Cliente(world());
    if (!client || !escuchando_) return;
    // Leaving the match while the line is down gives up coming back into it.
    if (client->reconnecting()) client->Disconnect();
    client->RemoveListener(this);
    for (int32_t id : enlazados_) client->objects().UnbindAll(id);
    escuchando_ = false;
}

bool EnlaceRed::EnSala() const {
    const tg::net::NetClient* c = Cliente(world());
    return c && c->inRoom();
}

int32_t EnlaceRed::MiNumero() const {
    const tg::net::NetClient* c = Cliente(world());
    return c && c->room() ? c->room()->myNumber : 0;
}

bool EnlaceRed::EsAnfitrion() const {
    const tg::net::NetClient* c = Cliente(world());
    return c && c->isHost();
}

bool EnlaceRed::Enviar(int32_t target, std::string_view method, std::vector<tg::net::NetValue> args) const {
    tg::net::NetClient* c = Cliente(world());
    return c && c->Call(target, method, std::move(args));
}

tg::GameObject* EnlaceRed::HacerBola(int32_t id, tg::Vec3 posicion) {
    tg::net::NetClient* client = Cliente(world());
    tg::GameObject* mesa = Find("BolasEnMesa");
    tg::GameObject* ball = Instantiate(red::kPlantillaBola, mesa);
    if (!ball || !client) return ball;
    ball->SetPosition(posicion);
    ball->SetNetworkId(uint32_t(id));
    if (auto* bola = ball->GetComponent<Bola>()) client->objects().Bind(id, "Bola", bola);
    return ball;
}

tg::GameObject* EnlaceRed::CrearBola(tg::Vec3 posicion) {
    tg::net::NetClient* client = Cliente(world());
    if (!client) return nullptr;
    const int32_t id = client->Instantiate(red::kPlantillaBola, ARed(posicion), {});
    return id ? HacerBola(id, posicion) : nullptr;
}

void EnlaceRed::DestruirBola(int32_t id) const {
    if (tg::net::NetClient* c = Cliente(world())) c->Destroy(id);
}

bool EnlaceRed::CopiaValida(const tg::net::NetObjectInfo& object) const {
    // The other client may make only balls, for itself, as many as a match holds, on the table.
    const tg::Vec3 p{object.position.x, object.position.y, object.position.z};
    const bool sano = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
                      std::abs(p.x) < 100.f && std::abs(p.y) < 100.f && std::abs(p.z) < 100.f;
    return object.templateName == red::kPlantillaBola && sano && object.owner != MiNumero() &&
           object.id > red::kBolaFutbol && !world().FindByNetworkId(uint32_t(object.id)) &&
           int(FindObjectsWithTag("Bola").size()) < kMaxBolasEnRed;
}

void EnlaceRed::OnObjectCreated(const tg::net::NetObjectInfo& object) {
    if (!CopiaValida(object)) {
        ++rechazadas_;
        Log("Copia de objeto rechazada");
        return;
    }
    HacerBola(object.id, {object.position.x, object.position.y, object.position.z});
}

void EnlaceRed::OnObjectDestroyed(int32_t id) {
    tg::GameObject* o = world().FindByNetworkId(uint32_t(id));
    if (o && o->tag() == "Bola") Destroy(*o);
}

void EnlaceRed::OnBodyStates(int32_t, std::span<const tg::net::NetBodyState> bodies) {
    if (auto* cuerpos = gameObject().GetComponent<CuerposRed>()) cuerpos->Recibir(bodies);
}

std::string EnlaceRed::NombreDe(const tg::net::NetMember& member) {
    return member.nickname.empty() ? (member.number == 1 ? "Jugador 2" : "Jugador 1") : member.nickname;
}

void EnlaceRed::OnMemberLeft(const tg::net::NetMember& member, bool) {
    auto* c = gameObject().GetComponent<ControladorPartido>();
    if (!c) return;
    if (member.away)
        c->AsientoLiberado();  // the seat held for it is free: it is not coming back
    else
        c->MiembroFuera(NombreDe(member));
}

void EnlaceRed::OnMemberAway(const tg::net::NetMember& member) {
    if (auto* c = gameObject().GetComponent<ControladorPartido>()) c->MiembroFuera(NombreDe(member));
}

void EnlaceRed::OnMemberBack(const tg::net::NetMember&) {
    if (auto* c = gameObject().GetComponent<ControladorPartido>()) c->MiembroDeVuelta();
}

void EnlaceRed::OnReconnecting() {
    if (auto* c = gameObject().GetComponent<ControladorPartido>()) c->Reconectando();
}

void EnlaceRed::EsperarEstado(bool esperar) {
    tg::net::NetClient* client = Cliente(world());
    auto* c = gameObject().GetComponent<ControladorPartido>();
    if (!client || !c) return;
    client->objects().UnbindAll(red::kControladorPartido);
    client->objects().Bind(red::kControladorPartido, esperar ? kClaseEsperandoEstado : "ControladorPartido",
                           c);
}

void EnlaceRed::OnRejoined(std::span<const tg::net::NetObjectInfo> live) {
    tg::net::NetClient* client = Cliente(world());
    auto* c = gameObject().GetComponent<ControladorPartido>();
    if (!client || !c) return;
    // The balls removed while this client was away go; those made meanwhile are copied.
    std::vector<tg::GameObject*> sobran;
    for (tg::GameObject* o : world().objects()) {
        if (!o || o->tag() != "Bola" || o->networkId() <= uint32_t(red::kBolaFutbol)) continue;
        const bool vive = std::any_of(live.begin(), live.end(), [&](const tg::net::NetObjectInfo& l) {
            return uint32_t(l.id) == o->networkId();
        });
        if (!vive) sobran.push_back(o);
    }
    for (tg::GameObject* o : sobran) {
        client->objects().UnbindAll(int32_t(o->networkId()));
        Destroy(*o);
    }
    for (const tg::net::NetObjectInfo& l : live)
        if (!world().FindByNetworkId(uint32_t(l.id)) && CopiaValida(l))
            HacerBola(l.id, {l.position.x, l.position.y, l.position.z});
    EsperarEstado(true);
    c->Reincorporado();
}

void EnlaceRed::OnMemberEntered(const tg::net::NetMember&) {
    if (auto* c = gameObject().GetComponent<ControladorPartido>()) c->MiembroVuelve();
}

void EnlaceRed::OnDisconnected(tg::net::NetReason) {
    if (auto* c = gameObject().GetComponent<ControladorPartido>()) c->SinConexion();
}

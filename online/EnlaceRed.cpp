/*
 * Turns the room's events into changes on the table and into calls on ControladorPartido, and
 * decides which incoming calls count. Awake gives out the fixed identities, Enlazar binds the
 * controller's calls and starts listening, Start releases the held calls and OnDestroy ends the
 * listening. A ball enters by one of two ways that meet in HacerBola: CrearBola for this side,
 * OnObjectCreated or OnRejoined for the other, both behind CopiaValida. A lost line runs through
 * OnReconnecting, OnRejoined and EstadoAplicado in that order, and each moves fase_, which Admits
 * reads.
 */
#include "EnlaceRed.h"

#include <algorithm>
#include <cmath>

#include "Bola.h"
#include "ControladorPartido.h"
#include "CuerposRed.h"
#include "IdentidadesRed.h"
#include "LlamadasPartido.h"
#include "PlayerCtrl.h"
#include "net/NetClient.h"
#include "net/NetSystem.h"
#include "runtime/World.h"

namespace {
tg::net::NetVec3 ARed(tg::Vec3 v) {
    return {v.x, v.y, v.z};
}
}  // namespace

// Looked up at every use and not stored, so each caller tests for null: the world may have no
// NetSystem, or the system no client.
tg::net::NetClient* EnlaceRed::Cliente(const tg::World& world) {
    auto* sistema = world.FindSystem<tg::net::NetSystem>();
    return sistema ? sistema->client() : nullptr;
}

EnlaceRed* EnlaceRed::De(const tg::World& world) {
    tg::GameObject* o = world.Find("ControladorPartido");
    return o ? o->GetComponent<EnlaceRed>() : nullptr;
}

void EnlaceRed::Registrar(tg::net::NetClient& client) {
    llamadas::Registrar(client.methods());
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

// Has to come before Start, which releases the held calls only if escuchando_ is already set. A
// second run does nothing, and without a client the flag stays false, so Start and OnDestroy do
// nothing either.
void EnlaceRed::Enlazar() {
    tg::net::NetClient* client = Cliente(world());
    auto* c = gameObject().GetComponent<ControladorPartido>();
    if (!client || !c || escuchando_) return;
    Registrar(*client);
    llamadas::kPartido.Bind(client->objects(), *c, {.guard = this});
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

// The side in playerCtrlID is this client's own; another side gets the first member whose number
// differs. With members 1 and 2 and this client as 2, its own side gives 2 and the other gives 1.
// Alone in the room, the other side gives 0.
int32_t EnlaceRed::MiembroDe(const PlayerCtrl* lado) const {
    const auto* c = gameObject().GetComponent<ControladorPartido>();
    const tg::net::NetClient* cliente = Cliente(world());
    const tg::net::RoomState* sala = cliente ? cliente->room() : nullptr;
    if (!lado || !c || !sala) return 0;
    if (lado == c->playerCtrlID.get()) return sala->myNumber;
    for (const tg::net::NetMember& m : sala->members)
        if (m.number != sala->myNumber) return m.number;
    return 0;
}

// Not a plain query: each check may move ladoVisto_ and ladoCedente_. Say the turn passes from
// member 1 to member 2. A call from 1 is still accepted, because its side is now ladoCedente_; the
// first check for 2 clears that, and the next call from 1 is refused.
bool EnlaceRed::IsStriker(int32_t member) {
    const auto* c = gameObject().GetComponent<ControladorPartido>();
    if (!c) return false;
    const PlayerCtrl* activo = c->playerActivo.get();
    // A change is noticed only when a check happens, by comparing with the side seen last. On the
    // first check ladoVisto_ is null, so no side is left holding an old right.
    if (activo != ladoVisto_) {
        // The turn changed hands since the last check: who had it may still finish what it sent.
        ladoCedente_ = ladoVisto_;
        ladoVisto_ = activo;
    }
    if (member == MiembroDe(activo)) {
        ladoCedente_ = nullptr;  // the new side speaks: the one before has no say any more
        return true;
    }
    return ladoCedente_ && member == MiembroDe(ladoCedente_);
}

// The phase holds back only calls to the controller; calls to any other identity, such as a ball,
// pass in every phase.
bool EnlaceRed::Admits(int32_t target, std::string_view method) const {
    return target != red::kControladorPartido || fase_.Admite(method);
}

// Shared by own and copied balls. The identity is set on the object and used for the binding too,
// and dueno becomes the owner of the bound calls, so it must be the number of the member who made
// the ball.
tg::GameObject* EnlaceRed::HacerBola(int32_t id, tg::Vec3 posicion, int32_t dueno) {
    tg::net::NetClient* client = Cliente(world());
    tg::GameObject* mesa = Find("BolasEnMesa");
    tg::GameObject* ball = Instantiate(red::kPlantillaBola, mesa);
    if (!ball || !client) return ball;
    ball->SetPosition(posicion);
    ball->SetNetworkId(uint32_t(id));
    if (auto* bola = ball->GetComponent<Bola>())
        llamadas::kBola.Bind(client->objects(), *bola, {.owner = dueno, .guard = this}, id);
    return ball;
}

// The identity comes from the service first, and an id of 0 means no ball is made here. The local
// ball is then built at once, without going through OnObjectCreated.
tg::GameObject* EnlaceRed::CrearBola(tg::Vec3 posicion) {
    tg::net::NetClient* client = Cliente(world());
    if (!client) return nullptr;
    const int32_t id = client->Instantiate(red::kPlantillaBola, ARed(posicion), {});
    return id ? HacerBola(id, posicion, MiNumero()) : nullptr;
}

void EnlaceRed::DestruirBola(int32_t id) const {
    if (tg::net::NetClient* c = Cliente(world())) c->Destroy(id);
}

bool EnlaceRed::CopiaValida(const tg::net::NetObjectInfo& object) const {
    // The other client may make only balls, for itself, as many as a match holds, on the table.
    const tg::Vec3 p{object.position.x, object.position.y, object.position.z};
    const bool sano = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
                      std::abs(p.x) < 100.f && std::abs(p.y) < 100.f && std::abs(p.z) < 100.f;
    // The identity must lie above the fixed ones and be unused, so a repeated announcement is
    // refused, as is one naming this client as owner. The count takes the balls of both sides
    // together: with 13 on the table a copy becomes the 14th, with 14 it is refused.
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
    HacerBola(object.id, {object.position.x, object.position.y, object.position.z}, object.owner);
}

// The tag test keeps a removal from reaching the football or the players, whose identities are
// also found by this lookup. An unknown id does nothing.
void EnlaceRed::OnObjectDestroyed(int32_t id) {
    tg::GameObject* o = world().FindByNetworkId(uint32_t(id));
    if (o && o->tag() == "Bola") Destroy(*o);
}

void EnlaceRed::OnBodyStates(int32_t, double time, std::span<const tg::net::NetBodyState> bodies) {
    if (auto* cuerpos = gameObject().GetComponent<CuerposRed>()) cuerpos->Recibir(time, bodies);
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
    fase_.Pasar(FaseRed::Suceso::LineaCaida);
    if (auto* c = gameObject().GetComponent<ControladorPartido>()) c->Reconectando();
}

// Has an effect only while the snapshot is awaited; in any other phase Pasar ignores it.
void EnlaceRed::EstadoAplicado() {
    fase_.Pasar(FaseRed::Suceso::EstadoAplicado);
}

// Compares the table with the live list in both directions. If the table holds balls A and B and
// the list holds B and C, A is removed, C is copied and B stays as it is, its position included.
void EnlaceRed::OnRejoined(std::span<const tg::net::NetObjectInfo> live) {
    tg::net::NetClient* client = Cliente(world());
    auto* c = gameObject().GetComponent<ControladorPartido>();
    if (!client || !c) return;
    // The balls removed while this client was away go; those made meanwhile are copied.
    std::vector<tg::GameObject*> sobran;
    // The leftovers are gathered first and destroyed afterwards, so the world's object list is not
    // changed while it is being walked.
    for (tg::GameObject* o : world().objects()) {
        if (!o || o->tag() != "Bola" || o->networkId() <= uint32_t(red::kBolaFutbol)) continue;
        const bool vive = std::any_of(live.begin(), live.end(), [&](const tg::net::NetObjectInfo& l) {
            return uint32_t(l.id) == o->networkId();
        });
        if (!vive) sobran.push_back(o);
    }
    for (tg::GameObject* o : sobran) {
        // The binding refers to the ball's component, so it goes before the object does.
        client->objects().UnbindAll(int32_t(o->networkId()));
        Destroy(*o);
    }
    for (const tg::net::NetObjectInfo& l : live)
        if (!world().FindByNetworkId(uint32_t(l.id)) && CopiaValida(l))
            HacerBola(l.id, {l.position.x, l.position.y, l.position.z}, l.owner);
    // The phase changes before the controller is told, so whatever Reincorporado sets off already
    // meets the filter that lets only snapshot calls through.
    fase_.Pasar(FaseRed::Suceso::DeVueltaEnSala);
    c->Reincorporado();
}

void EnlaceRed::OnMemberEntered(const tg::net::NetMember&) {
    if (auto* c = gameObject().GetComponent<ControladorPartido>()) c->MiembroVuelve();
}

void EnlaceRed::OnDisconnected(tg::net::NetReason) {
    if (auto* c = gameObject().GetComponent<ControladorPartido>()) c->SinConexion();
}

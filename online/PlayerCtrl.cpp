/*
 * Takes one side from creating its balls to judging its shot, sending the outcomes as remote calls
 * through the match controller or EnlaceRed. During placement, Update keeps calling PosicionarBola
 * while PuedoPosicionar holds; SoltarBola sends the ball's spot, then moves to the next ball
 * through CambiarBola or reports the side as placed. In play, CambiarBola rebuilds BolasList,
 * advances the selection and opens a shot through Preparar. GolpearBola strikes, and the judging
 * overrides turn the verdict into calls. Both phases share BolasList, bolaIndice and
 * BolaSeleccionada.
 */
#include "PlayerCtrl.h"

#include "Bola.h"
#include "ControladorPartido.h"
#include "CuerposRed.h"
#include "EnlaceRed.h"
#include "HandlerTouch.h"
#include "IdentidadesRed.h"
#include "LlamadasPartido.h"
#include "SliderPotencia.h"
#include "match/Apuntado.h"
#include "match/Colocacion.h"
#include "match/Marcador.h"
#include "physics/Body.h"
#include "runtime/World.h"

namespace {
// An empty reference and an object without a Bola both give nullptr, so callers need a single
// test.
Bola* BolaDe(const tg::ObjectRef& o) {
    return o ? o->GetComponent<Bola>() : nullptr;
}
using marcador::Mostrar;
using tg::net::NetVec3;

NetVec3 ARed(tg::Vec3 v) {
    return {v.x, v.y, v.z};
}

// New balls wait under the table until their side puts them down.
constexpr tg::Vec3 kBajoLaMesa{0.f, -5.69f, 0.f};
}  // namespace

PlayerCtrl::PlayerCtrl() = default;

void PlayerCtrl::Awake() {
    // Looked up before the base Awake runs, so Controlador() can already answer from there on.
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<ControladorPartido>();
    LadoPartido::Awake();
}

ControladorPartidoBase* PlayerCtrl::Controlador() const {
    return CtrlPartido.get();
}

int32_t PlayerCtrl::Identidad() const {
    return int32_t(gameObject().networkId());
}

void PlayerCtrl::Update(float) {
    ControladorPartido* c = CtrlPartido.get();
    if (BolasList.empty() || !c) return;
    // Placement work stops as soon as either the whole table or this side is marked placed, and it
    // needs the active side to be playerCtrlID.
    if (c->BolasPosicionadas || PlayerBolasPosicionadas || c->playerActivo != c->playerCtrlID) return;
    if (PuedoPosicionar)
        PosicionarBola();
    else if (PosicionarBolaBttn && PosicionarBolaBttn->activeSelf())
        PosicionarBolaBttn->SetActive(false);
}

void PlayerCtrl::InstanciarBolas() {
    ControladorPartido* c = CtrlPartido.get();
    EnlaceRed* e = c ? c->enlace() : nullptr;
    if (!e) return;
    for (int i = 0; i < c->NumeroBolas; ++i) {
        tg::GameObject* b = e->CrearBola(kBajoLaMesa);
        if (!b) return;
        // The new ball's network identity addresses the call and this side's identity is its
        // argument; RetomarColocacion and ListaParaTiro later pick balls by the playerCtrl link,
        // not by who created them.
        e->EnviarA(llamadas::kEstablecerPlayer, int32_t(b->networkId()), Identidad(), false);
        BolasList.emplace_back(b);
    }
    AjustarIndice();
}

// Puts a ball straight onto a known spot at height 0, skipping the drag: the side is marked
// placed, so Update leaves it alone, and both the owner side and the spot are sent at once.
void PlayerCtrl::CargarBola(float x, float z) {
    ControladorPartido* c = CtrlPartido.get();
    EnlaceRed* e = c ? c->enlace() : nullptr;
    if (!e) return;
    PlayerBolasPosicionadas = true;
    tg::GameObject* b = e->CrearBola({x, 0.f, z});
    if (!b) return;
    e->EnviarA(llamadas::kEstablecerPlayer, int32_t(b->networkId()), Identidad(), true);
    BolasList.emplace_back(b);
    BolaSeleccionada = b;
    if (Bola* bola = BolaDe(BolaSeleccionada)) {
        bola->SetEnabled(true);
        bola->Posicionada = true;
    }
    e->EnviarA(llamadas::kEstablecerPosicion, int32_t(b->networkId()), ARed(b->position()));
    // Advances once per loaded ball, so three successful calls starting from index 0 leave it at
    // 3; Preparar brings an index past the list back to the last ball.
    ++bolaIndice;
}

void PlayerCtrl::PosicionarBola() {
    if (PlayerBolasPosicionadas || !BolaSeleccionada) return;
    if (!BolaSeleccionada->activeSelf()) BolaSeleccionada->SetActive(true);
    if (Bola* bola = BolaDe(BolaSeleccionada); bola && !bola->enabled()) bola->SetEnabled(true);
    if (FlechaBola) FlechaBola->SetPosition(BolaSeleccionada->position());
    if (_HandlerTouch) _HandlerTouch->posicionarBola(*BolaSeleccionada);
}

// Sends nothing unless this object is the side played on this client, so the rival's object can
// never report for its owner.
void PlayerCtrl::EnviarColocadas() const {
    ControladorPartido* c = CtrlPartido.get();
    if (!c) return;
    if (c->player1 == c->playerCtrlID && c->playerCtrlID.get() == this)
        c->Enviar(llamadas::kPlayer1BolasPosM);
    if (c->player2 == c->playerCtrlID && c->playerCtrlID.get() == this)
        c->Enviar(llamadas::kPlayer2BolasPosM);
}

void PlayerCtrl::SoltarBola() {
    ControladorPartido* c = CtrlPartido.get();
    if (!c || !BolaSeleccionada) return;
    PuedoPosicionar = false;
    Mostrar(PosicionarBolaBttn, false);
    if (Bola* bola = BolaDe(BolaSeleccionada)) {
        bola->SetEnabled(true);
        bola->Posicionada = true;
    }
    // The spot goes out before any placed report or turn call below, so those calls follow the
    // final position of this ball.
    if (EnlaceRed* e = c->enlace())
        e->EnviarA(llamadas::kEstablecerPosicion, int32_t(BolaSeleccionada->networkId()),
                   ARed(BolaSeleccionada->position()));
    if (FaltaAFavor) {
        // FaltaAFavor stays set on this early return, so the next release takes this branch again.
        // With two balls to put down, the first release selects the second ball, and the second
        // release sends the report and keeps the turn.
        if (SeleccionarOtraEnEspera()) {  // put down next, in this same turn
            PuedoPosicionar = true;
            return;
        }
        PlayerBolasPosicionadas = true;
        EnviarColocadas();
        FaltaAFavor = false;
        c->Enviar(llamadas::kConservarTurno);
        c->Enviar(llamadas::kActiveFutbol, true);
        return;
    }
    if (PlayerBolasPosicionadas) return;
    CambiarBola();
    // The flag was false just above, so it can only be true here if CambiarBola found nothing more
    // to place; the report therefore goes out once, with the last ball.
    if (PlayerBolasPosicionadas) EnviarColocadas();
}

void PlayerCtrl::AnularTurno() {
    // These delayed steps are cancelled by name, so the strings must match the names they were
    // scheduled under.
    for (const char* paso : {"ComprobarTurno", "invokeGolValido", "invokeGolInvalido"}) CancelInvoke(paso);
    GolInvalido = GolEnContra = false;
    OcultarControlesDeTiro();
}

void PlayerCtrl::RetomarColocacion(bool reportada) {
    ControladorPartido* c = CtrlPartido.get();
    EnlaceRed* e = c ? c->enlace() : nullptr;
    if (!e) return;
    // Walks the tagged objects rather than BolasList, and sends PosInicial, the kick-off spot, not
    // where the ball is now.
    for (tg::GameObject* b : FindObjectsWithTag("Bola"))
        if (Bola* bola = BolaDe(b); bola && bola->playerCtrl.get() == this && bola->Posicionada)
            e->EnviarA(llamadas::kEstablecerPosicion, int32_t(b->networkId()), ARed(bola->PosInicial));
    if (PlayerBolasPosicionadas && !reportada) EnviarColocadas();
}

// Leaves bolaIndice and BolaSeleccionada untouched, so after a rebuild the same index may mean a
// different ball.
void PlayerCtrl::ListaParaTiro() {
    BolasList.clear();
    for (tg::GameObject* b : FindObjectsWithTag("Bola"))
        if (auto* bola = b->GetComponent<Bola>(); bola && bola->playerCtrl.get() == this)
            BolasList.emplace_back(b);
}

void PlayerCtrl::CambiarBola() {
    ControladorPartido* c = CtrlPartido.get();
    if (!c) return;
    ListaParaTiro();
    AvanzarBola();
    // While balls are still being placed this only changes the selection; a shot opens once the
    // table is placed and the match has started.
    if (c->BolasPosicionadas && c->PartidoIniciado) PrepararTiro();
}

void PlayerCtrl::PrepararPrimerTiro() {
    Preparar(false);
}

void PlayerCtrl::PrepararTiro() {
    Preparar(true);
}

// With reconstruir the shot uses the rebuilt list and the current index. Without it, for the first
// shot, the existing list is kept and its first ball is taken. Either way only the active side of
// a live match gets through.
void PlayerCtrl::Preparar(bool reconstruir) {
    ControladorPartido* c = CtrlPartido.get();
    if (!c || !c->Activo() || c->playerActivo.get() != this) return;
    LadoPartido* rival = c->Rival(*this);
    if (reconstruir && rival && BolasEnMesa() == 0 && rival->BolasEnMesa() == 0) {
        // Nobody can strike any more: both clients end the match with the score as it stands.
        c->Enviar(llamadas::kComprobarGanador);
        return;
    }
    if (reconstruir) {
        if (!EmpezarTiro()) return;
        // Past the end of the rebuilt list the selection is the last ball.
        if (bolaIndice >= int(BolasList.size())) bolaIndice = int(BolasList.size()) - 1;
        // With two balls left and bolaIndice at 3, the index has become 1, the second ball.
        BolaSeleccionada = BolasList[size_t(bolaIndice)];
    } else {
        Mostrar(c->Arco1, true);
        Mostrar(c->Arco2, true);
        c->DetenerMesa();
        // The first shot does not rebuild the list, so references to balls that no longer exist
        // are dropped here; otherwise entry 0 could be empty.
        BolasList.erase(
            std::remove_if(BolasList.begin(), BolasList.end(), [](const tg::ObjectRef& b) { return !b; }),
            BolasList.end());
        if (BolasList.empty()) {
            // Without a ball to strike the controller takes over the turn, and no shot is opened.
            c->TurnoSinBolas(*this);
            return;
        }
        BolaSeleccionada = BolasList[0];
    }
    AbrirTiro(SliderPot.get());
    Log("Preparar Tiro");
}

void PlayerCtrl::GolpearBola(int potencia) {
    ControladorPartido* c = CtrlPartido.get();
    if (!c || !c->Activo() || c->playerActivo.get() != this || !BolaSeleccionada) return;
    // CuerposRed is told of the shot before the ball is struck, so it is ready when the bodies
    // start moving.
    if (auto* cuerpos = c->gameObject().GetComponent<CuerposRed>()) cuerpos->EmpezarTiro();
    GolpearConEfecto(potencia, c->Hud3D);
}

bool PlayerCtrl::AntesDeJuzgar() {
    ControladorPartido* c = CtrlPartido.get();
    if (!c) return false;
    // The rest spots go first, so both clients judge and play on from the same table.
    if (auto* cuerpos = c->gameObject().GetComponent<CuerposRed>()) cuerpos->EnviarReposo();
    return true;
}

void PlayerCtrl::SaqueAlJuzgar() {
    CtrlPartido->Enviar(llamadas::kSaqueDelMedio);
}

void PlayerCtrl::FaltaAlJuzgar(const std::string& texto) {
    CtrlPartido->Enviar(llamadas::kFalta2, texto);
    Log("FALTA no toco balon");
}

void PlayerCtrl::SeguirTurno(bool conservar) {
    if (conservar)
        CtrlPartido->Enviar(llamadas::kConservarTurno);
    else
        CtrlPartido->Enviar(llamadas::kPasarTurno);
}

void PlayerCtrl::QuitarGol() {
    CtrlPartido->Enviar(llamadas::kAnularGol);
}

void PlayerCtrl::SacarFutbol() {
    ControladorPartido* c = CtrlPartido.get();
    // A goal taken back leaves the football in the net with its collider off (no kick-off follows):
    // it goes back onto the pitch on both clients, and this client's goals judge again.
    if (tg::GameObject* futbol = c->BolaFutbol.get(); futbol && colocacion::EnArco(*futbol)) {
        const tg::Vec3 libre = colocacion::PuntoLibre(world(), {0.f, 0.f, 0.f});
        // Sent as a rest spot for the football's fixed identity, the same call that serves the end
        // of a shot, so no separate message is needed.
        c->enlace()->Enviar(llamadas::kEstadoReposo, red::kBolaFutbol, ARed(libre));
        Log("Balon al centro");
    }
    // Runs whether or not the football was in the net.
    c->AbrirArcos();
}

// The turn passes first, then the rival gets its double turn: a foul by player1 sends PasarTurno
// followed by DarDobleTurnoAP2. The second call relies on the outgoing striker still being allowed
// to finish what it sent with the pass.
void PlayerCtrl::PasarTrasFalta() {
    ControladorPartido* c = CtrlPartido.get();
    c->Enviar(llamadas::kPasarTurno);
    if (c->player1.get() == this) c->Enviar(llamadas::kDarDobleTurnoAP2);
    if (c->player2.get() == this) c->Enviar(llamadas::kDarDobleTurnoAP1);
}

#include "Revancha.h"

#include "ControladorPartido.h"
#include "EnlaceRed.h"
#include "game/ControladorJuego.h"
#include "match/Marcador.h"
#include "net/NetClient.h"

Revancha::Revancha() {
    Method("PedirRevancha", &Revancha::PedirRevancha);
}

void Revancha::Awake() {
    if (tg::net::NetClient* c = EnlaceRed::Cliente(world())) {
        c->AddListener(this);
        escuchando_ = true;
    }
    MostrarEstado();
}

void Revancha::OnDestroy() {
    if (tg::net::NetClient* c = EnlaceRed::Cliente(world()); c && escuchando_) c->RemoveListener(this);
    escuchando_ = false;
}

bool Revancha::HayRival() const {
    const tg::net::NetClient* c = EnlaceRed::Cliente(world());
    const tg::net::RoomState* sala = c ? c->room() : nullptr;
    if (!c || !c->connected() || !sala || sala->members.size() != 2) return false;
    // A rival whose line dropped cannot answer until it is back in its seat.
    for (const tg::net::NetMember& m : sala->members)
        if (m.away) return false;
    return true;
}

void Revancha::Start() {
    MostrarEstado();  // the board's parts exist now
}

void Revancha::MostrarEstado() {
    // The board itself shows only at the final whistle; the offer holds while both players are in.
    const bool ofrecida = !rivalFuera_ && HayRival();
    marcador::Mostrar(Boton, ofrecida && !pedida_);
    marcador::Mostrar(Espera, ofrecida && pedida_);
    marcador::Mostrar(RivalSeFue, rivalFuera_);
    marcador::Mostrar(RivalPide, ofrecida && rivalPidio_ && !pedida_);
}

void Revancha::PedirRevancha() {
    const auto* partido = gameObject().GetComponent<ControladorPartido>();
    tg::net::NetClient* c = EnlaceRed::Cliente(world());
    if (pedida_ || rivalFuera_ || !partido || !partido->partidoTerminado() || !c || !HayRival()) return;
    pedida_ = true;
    c->RequestRematch();
    Log("Revancha pedida");
    MostrarEstado();
}

void Revancha::OnRefused(tg::net::NetOp op, tg::net::NetReason) {
    if (op != tg::net::NetOp::RequestRematch) return;
    // The service saw no match both can play again (the rival is away): the offer comes back.
    pedida_ = false;
    Log("Revancha rechazada");
    MostrarEstado();
}

void Revancha::OnMemberLeft(const tg::net::NetMember&, bool) {
    // The rival left the room (or its held seat was freed): nobody is left to play again with.
    rivalFuera_ = true;
    pedida_ = rivalPidio_ = false;
    Log("Revancha: el rival se fue");
    MostrarEstado();
}

void Revancha::OnRematchAsked(const tg::net::NetMember&) {
    rivalPidio_ = true;
    Log("Revancha: el rival la pide");
    MostrarEstado();
}

void Revancha::OnRematchStart() {
    pedida_ = rivalPidio_ = false;
    const tg::net::NetClient* c = EnlaceRed::Cliente(world());
    const tg::net::RoomState* sala = c ? c->room() : nullptr;
    ControladorJuego* juego = ControladorJuego::instancia(world());
    if (!sala || !juego) return;
    // The sides swap: side 1 (who placed and struck first) belonged to the member in PlayerGanador, so
    // the other member takes it. Both clients hold the same number, so both swap alike.
    for (const tg::net::NetMember& m : sala->members)
        if (m.number != juego->PlayerGanador) {
            juego->PlayerGanador = m.number;
            break;
        }
    // A rematch is a new match, never the saved one the first may have resumed.
    juego->CargarPartida = false;
    Log("Revancha: empieza");
}

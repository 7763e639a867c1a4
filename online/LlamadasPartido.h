// The remote calls of the online match, each declared once: the class and identity that answer it,
// its name and argument types (those of its handler), and who may make it. EnlaceRed registers them and
// every send goes through them, so the names, the order and the values on the wire are the ones the
// other client answers.
//
// Who may call:
// - the host: the match's set-up (stadium, goals, balls, a resumed match's scores and spots, colours);
// - the striker: everything the side to move decides, in placement and in play (a turn's end, goals,
//   fouls, the rest spots of its shot); the striker who passes the turn still finishes what it sent
//   with it (the double turn a foul gives), until the new one makes a call of its own (EnlaceRed);
// - the host or the striker: the start of play (the host's for a resumed match, the last placer's);
// - any member: the winner check, which both clients send after each goal, and the snapshot for a
//   member who came back, which only that member applies;
// - a ball's owner: its side and its spot.
#pragma once

#include "Bola.h"
#include "ControladorPartido.h"
#include "IdentidadesRed.h"
#include "net/RemoteCall.h"

namespace llamadas {

using tg::net::Caller;
using tg::net::RemoteCall;
using C = ControladorPartido;

inline constexpr tg::net::RemoteClass<ControladorPartido> kPartido{"ControladorPartido",
                                                                   red::kControladorPartido};
// Every ball has the identity the service gave it.
inline constexpr tg::net::RemoteClass<Bola> kBola{"Bola"};

inline constexpr Caller kAnfitrion = Caller::Host;
inline constexpr Caller kTirador = Caller::Striker;

// ---- the host's set-up
inline constexpr RemoteCall<&C::SetEstadio, kAnfitrion> kSetEstadio{kPartido, "SetEstadio"};
inline constexpr RemoteCall<&C::SetGolesParaGanar, kAnfitrion> kSetGolesParaGanar{kPartido,
                                                                                  "SetGolesParaGanar"};
inline constexpr RemoteCall<&C::SetNumBolas, kAnfitrion> kSetNumBolas{kPartido, "SetNumBolas"};
inline constexpr RemoteCall<&C::SetGolesActuales, kAnfitrion> kSetGolesActuales{kPartido, "SetGolesActuales"};
inline constexpr RemoteCall<&C::SetDatosBolas, kAnfitrion> kSetDatosBolas{kPartido, "SetDatosBolas"};
inline constexpr RemoteCall<&C::SetMaterials, kAnfitrion> kSetMaterials{kPartido, "SetMaterials"};
inline constexpr RemoteCall<&C::ComenzarPartido, kAnfitrion | kTirador> kComenzarPartido{kPartido,
                                                                                         "ComenzarPartido"};

// ---- the side to move
inline constexpr RemoteCall<&C::SaqueDelMedio, kTirador> kSaqueDelMedio{kPartido, "SaqueDelMedio"};
inline constexpr RemoteCall<&C::PasarTurnoRecibido, kTirador> kPasarTurno{kPartido, "PasarTurno"};
inline constexpr RemoteCall<&C::ConservarTurnoRecibido, kTirador> kConservarTurno{kPartido, "ConservarTurno"};
inline constexpr RemoteCall<&C::Gol, kTirador> kGol{kPartido, "Gol"};
inline constexpr RemoteCall<&C::AnularGol, kTirador> kAnularGol{kPartido, "AnularGol"};
inline constexpr RemoteCall<&C::GolEnContra, kTirador> kGolEnContra{kPartido, "GolEnContra"};
inline constexpr RemoteCall<&C::Falta, kTirador> kFalta{kPartido, "Falta"};
inline constexpr RemoteCall<&C::Falta2, kTirador> kFalta2{kPartido, "Falta2"};
inline constexpr RemoteCall<&C::ActiveFutbol, kTirador> kActiveFutbol{kPartido, "ActiveFutbol"};
inline constexpr RemoteCall<&C::Player1BolasPosM, kTirador> kPlayer1BolasPosM{kPartido, "Player1BolasPosM"};
inline constexpr RemoteCall<&C::Player2BolasPosM, kTirador> kPlayer2BolasPosM{kPartido, "Player2BolasPosM"};
inline constexpr RemoteCall<&C::DarDobleTurnoAP1, kTirador> kDarDobleTurnoAP1{kPartido, "DarDobleTurnoAP1"};
inline constexpr RemoteCall<&C::DarDobleTurnoAP2, kTirador> kDarDobleTurnoAP2{kPartido, "DarDobleTurnoAP2"};
inline constexpr RemoteCall<&C::EstadoReposo, kTirador> kEstadoReposo{kPartido, "EstadoReposo"};

// ---- any member
inline constexpr RemoteCall<&C::ComprobarGanador> kComprobarGanador{kPartido, "ComprobarGanador"};
// The snapshot for a member who came back: the only calls it takes while it waits for it (FaseRed).
inline constexpr RemoteCall<&C::EstadoPartido> kEstadoPartido{kPartido, "EstadoPartido"};
inline constexpr RemoteCall<&C::EstadoFutbol> kEstadoFutbol{kPartido, "EstadoFutbol"};
inline constexpr RemoteCall<&C::EstadoBola> kEstadoBola{kPartido, "EstadoBola"};
inline constexpr RemoteCall<&C::FinEstado> kFinEstado{kPartido, "FinEstado"};

// ---- a ball, from its owner
inline constexpr RemoteCall<&Bola::EstablecerPlayer, Caller::Owner> kEstablecerPlayer{kBola,
                                                                                      "EstablecerPlayer"};
inline constexpr RemoteCall<&Bola::EstablecerPosicion, Caller::Owner> kEstablecerPosicion{
    kBola, "EstablecerPosicion"};

// Every call above, with its handler and right.
inline void Registrar(tg::net::RemoteMethods& m) {
    tg::net::RegisterCalls(m, kSetEstadio, kSetGolesParaGanar, kSetNumBolas, kSetGolesActuales,
                           kSetDatosBolas, kSetMaterials, kComenzarPartido, kSaqueDelMedio, kPasarTurno,
                           kConservarTurno, kGol, kAnularGol, kGolEnContra, kFalta, kFalta2, kActiveFutbol,
                           kComprobarGanador, kPlayer1BolasPosM, kPlayer2BolasPosM, kDarDobleTurnoAP1,
                           kDarDobleTurnoAP2, kEstadoReposo, kEstadoPartido, kEstadoFutbol, kEstadoBola,
                           kFinEstado, kEstablecerPlayer, kEstablecerPosicion);
}

}  // namespace llamadas

// The remote calls of the room in the menu, each declared once, like the match's (LlamadasPartido.h):
// they reach the game-controller object, whose game controller answers the coin toss and whose lobby
// manager answers the second player's colour. The host alone starts the toss and names its winner;
// either member may change the second colour.
#pragma once

#include "NetManager.h"
#include "game/ControladorJuego.h"
#include "net/RemoteCall.h"
#include "online/IdentidadesRed.h"

namespace llamadasSala {

using tg::net::Caller;
using tg::net::RemoteCall;

// Both answer on the game-controller object, the game controller first.
inline constexpr tg::net::RemoteClass<ControladorJuego> kJuego{"ControladorJuego", red::kControladorJuego};
inline constexpr tg::net::RemoteClass<NetManager> kSala{"NetManager", red::kControladorJuego};

inline constexpr RemoteCall<&ControladorJuego::SorteoMoneda, Caller::Host> kSorteoMoneda{kJuego,
                                                                                         "SorteoMoneda"};
// The toss's winner by member number; 0: no winner (the toss was called off).
inline constexpr RemoteCall<&ControladorJuego::ElegirGanador, Caller::Host> kElegirGanador{kJuego,
                                                                                           "ElegirGanador"};
inline constexpr RemoteCall<&NetManager::SetColorPl2RPC> kSetColorPl2RPC{kSala, "SetColorPl2RPC"};

inline void Registrar(tg::net::RemoteMethods& m) {
    tg::net::RegisterCalls(m, kSorteoMoneda, kElegirGanador, kSetColorPl2RPC);
}

}  // namespace llamadasSala

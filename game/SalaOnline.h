// The lobby manager as the game controller sees it: the lobby and room operations that the game
// controller forwards, and the two ways of loading the online match. The lobby manager (NetManager)
// lives in the lobby, above the game controller; it implements this and sits on the game-controller
// object beside the game controller, which reaches it through its field `netManager`.
#pragma once

#include <string>
#include <vector>

class SalaOnline {
  public:
    virtual ~SalaOnline() = default;

    virtual void EntrarLobby() = 0;
    virtual void CrearSala() = 0;
    virtual void EntrarSala(const std::string& nombreSala) = 0;
    virtual void SalirSala() = 0;
    virtual void SalirLobby() = 0;
    // The host's new match: the online match scene loads 8 seconds later.
    virtual void IniciarSala() = 0;
    // On the room's host: closes the room and loads the online match scene for every member.
    virtual void InvokeLoadLevel() = 0;
    virtual void DesconectarServidor() = 0;

    // --- the room, as the online coin toss sees it ---
    virtual bool EnSala() const = 0;
    virtual bool EsAnfitrion() const = 0;
    // The nickname of the room's member with that number; empty when there is none.
    virtual std::string ApodoDeJugador(int numero) const = 0;
    // The member numbers of the room, ascending. The service never gives a number twice in one room,
    // so once a member has left and another joined they are no longer 1 and 2.
    virtual std::vector<int> NumerosDeMiembros() const = 0;
    // The toss can no longer lead to a match (a member it names has left): the coin goes and the
    // room's panel comes back, and nothing loads. Nothing happens when no online toss is running.
    virtual void AnularSorteo() = 0;
    // Leaves the room without touching the menu's panels.
    virtual void AbandonarSala() = 0;
    // The coin toss's calls to the game-controller object of every member, this client included, in
    // the server's order; buffered for members who join later. Only the host's count.
    virtual void EnviarSorteoMoneda() = 0;
    // The toss's winner by member number (0: no winner).
    virtual void EnviarGanador(int ganador) = 0;
};

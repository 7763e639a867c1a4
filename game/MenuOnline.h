// What the online lobby and the online coin toss use of the menu scene's controller (on the scene
// object "CtrlMenuPrincipal"), which sits above the game controller and the lobby: the host's start
// buttons, the coin of the toss and its two name labels, and the second player's colour display.
// The menu implements it; the game controller and the lobby manager find it on that object.
#pragma once

#include <string>

class MenuOnline {
  public:
    virtual ~MenuOnline() = default;

    // Shows or hides the room's start button (`IniciarBtn`) and resume button (`CargarSalaBtn`).
    virtual void MostrarBotonesSala(bool mostrar) = 0;
    // The online toss: hides the member list's panel and the room information, shows the coin and the
    // toss caption.
    virtual void MostrarSorteoOnline() = 0;
    // The toss result: the winner's and the loser's names on the coin's labels.
    virtual void MostrarGanadorSorteo(const std::string& ganador, const std::string& perdedor) = 0;
    // The room is gone before the match could load (the connection was lost, the player left): the
    // coin goes and the room's panels come back.
    virtual void OcultarSorteoOnline() = 0;
    // The second player's colour changed from outside the menu (the other member's choice).
    virtual void ActualizarColorP2() = 0;
};

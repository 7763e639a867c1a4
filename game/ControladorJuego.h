// The game controller: the one object (tag "GameController") that outlives every scene change. It holds
// the match settings the menu edits and every match reads, and starts the local and single-player
// modes, optionally resuming the saved match of that mode.
//
// The three colour lists share one index: colour k is material ColoresList[k] on balls and flags,
// ColoresTacoList[k] on the cue and picture ColoresSprites[k] in the menu.
#pragma once

#include <string>
#include <vector>

#include "render/Material.h"
#include "runtime/Behaviour.h"
#include "runtime/Ref.h"
#include "settings/ClavesGuardado.h"
#include "settings/NivelUnJugador.h"

class SalaOnline;
namespace tg {
class RecordWriter;
class World;
}  // namespace tg

class ControladorJuego : public tg::Behaviour {
  public:
    ControladorJuego();

    // The one live game controller of that world (null once its object is destroyed). Each world has
    // its own, so two worlds in one process keep one each.
    static ControladorJuego* instancia(const tg::World& world);

    // --- match settings ---
    std::string NombrePlayer1 = "Player 1";
    std::string NombrePlayer2 = "Player 2";
    int PlayerGanador = 0;
    int GolesParaGanar = 3;
    int NumeroBolas = 5;
    int EstadioIndex = 0;
    int ColorP1 = 0;
    int ColorP2 = 1;
    bool CargarPartida = false;
    NivelUnJugador Nivel = NivelUnJugador::Normal;  // the single-player computer's level
    std::vector<tg::Material> ColoresList;
    std::vector<tg::Material> ColoresTacoList;
    std::vector<std::string> ColoresSprites;
    std::vector<std::string> ImgEstadioList;

    tg::ObjectRef MenuPrincipalGO, LobbyGO, SalaGO;
    // The lobby manager on the same object (wired in the template); null in a world without one.
    SalaOnline* netManager = nullptr;

    void Awake() override;

    // Records the menu's three top panels (children 0, 1, 2 of "Canvas").
    void SetVariables();
    void IniciarModoUnJugador();
    void CargarModoUnjugador();
    void IniciarModoLocal();
    void CargarModoLocal();
    void EntrenamientoSalir();

    // --- online: the lobby and room operations, forwarded to the lobby manager ---
    void EntrarLobby();
    void CrearSala();
    void EntrarSala(const std::string& nombreSala);
    void SalirSala();
    // Back from the lobby panel to the main panel, then out of the lobby.
    void SalirLobby();
    // The host's start: the coin toss on every member, the match scene 8 seconds later.
    void IniciarPartido();
    // The host's resume: the online record's settings and toss winner, sent to every member, then the
    // match scene at once.
    void IniciarPartidoGuardado();
    // Remote calls on every member of the room: the toss (drawn on the host only) and its result.
    void SorteoMoneda();
    void ElegirGanador(int i);

    // The colour material of index k, clamped into the list (a stored record may hold anything).
    // The settings rows of a saved record, read into the match settings (resume flag set), and written.
    void LeerAjustes(const claves::ClavesAjustes& keys);
    void EscribirAjustes(tg::RecordWriter& writer, const claves::ClavesAjustes& keys) const;

    tg::Material MaterialBola(int k) const;
    tg::Material MaterialTaco(int k) const;
    int EstadioValido(int count) const;

  private:
    // Brings settings read from a saved record back into the ranges the menu allows.
    void AcotarAjustes();
    // Leaving the online service before an offline mode starts.
    void DesconectarServidor();
};

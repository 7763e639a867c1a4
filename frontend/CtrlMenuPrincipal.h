// The controller of the menu scene (scene 0), on the scene object "CtrlMenuPrincipal". It makes sure the
// persistent game controller exists (creating it from its template), and offers every action of the
// menu as a public method bound to a button or an input: a new local or single-player match after a coin
// toss, resuming the saved match of either mode, the match settings, the interface language, the click
// sound and the outside links. The menu stores nothing but the language: every setting goes into the
// match settings of the game controller, which keeps them across matches.
//
// The online buttons forward to the lobby manager (NetManager) on the game-controller object, to which
// the menu hands its room-name and nickname fields and its two list containers; the lobby manager and
// the game controller's online coin toss reach the menu's room buttons and coin through MenuOnline.
#pragma once

#include <string>
#include <vector>

#include "game/MenuOnline.h"
#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorJuego;
class IdiomaManager;
class NetManager;
namespace tg {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace tg

class CtrlMenuPrincipal : public tg::Behaviour, public MenuOnline {
  public:
    CtrlMenuPrincipal();

    // --- wired in the scene ---
    std::string ctrlJuegoGO;              // template of the game-controller object, created when none exists
    tg::Ref<ControladorJuego> ctrlJuego;  // found at creation
    tg::Ref<NetManager> netManager;       // the lobby manager beside it, found at creation
    std::vector<tg::Ref<IdiomaManager>> idiomaManagersList;
    tg::ObjectRef MenuModoLocal;      // set-up panel of the local mode
    tg::ObjectRef MenuModoUnJugador;  // set-up panel of the single-player mode
    // The online panels' widgets: handed to the lobby manager at creation (the two fields and the two
    // lists), hidden and shown by the lobby and the online toss.
    tg::Ref<tg::InputField> inputNombreSala, inputNickName;
    tg::Ref<tg::InputField> inputCodigoSala;  // the invite code a player types to join its room
    tg::ObjectRef PanelSalasUI, PanelJugadoresUI;
    tg::ObjectRef InfoSala;           // the room's information, hidden by the online toss
    tg::ObjectRef IniciarBtn;         // the host's start button, shown once a second member is in
    tg::ObjectRef CargarSalaBtn;      // the host's resume button, shown with it
    tg::ObjectRef MonedaGO;           // the coin of a toss, with its labels
    tg::ObjectRef SorteoText;         // the online toss's caption on the coin
    tg::Ref<tg::Text> PlayerGanador;  // the toss winner's name
    tg::Ref<tg::Text> PlayerPerdedor;
    // The menu's copies of the colour and stadium indices; at creation they take the match settings'
    // values (clamped into their lists), so both always agree.
    int ColorP1Index = 0;
    int ColorP2Index = 1;
    int EstadioIndex = 0;
    std::string BotonEfect = "Click";
    std::string PoliticasDePrivacidad, PaginaWeb, Facebook, Instagram, Twitter, Youtube, TikTok, Steam;

    // The main panel; the resume buttons, offered only while their mode has a saved record.
    tg::ObjectRef MenuPrincipal;
    tg::ObjectRef CargarModoLocalBtn, CargarModoUnJugadorBtn;
    // The name inputs of the set-up panels (shown with the current names when a panel opens).
    tg::Ref<tg::InputField> NombreP1Local, NombreP2Local, NombreP1UnJugador;
    // The flag of the language button, and the sixteen language buttons in the order of Idiomas.h
    // (the chosen one is highlighted).
    tg::Ref<tg::Image> BanderaIdioma;
    std::vector<tg::Ref<tg::Image>> BotonesIdioma;
    // The computer's level buttons of the single-player panel, in the order of the level's values
    // (Normal, hard, easy, expert); the chosen one is lit.
    std::vector<tg::Ref<tg::Image>> BotonesNivel;

    void Awake() override;
    void Start() override;

    // --- modes ---
    void ModoLocal();
    void InvokeIniciarModoLocal();
    void ModoUnJugador();
    void InvokeModoUnJugador();
    void CargarModoLocal();
    void CargarModoUnJugador();
    void CargarPartidaOnline();

    // --- online ---
    void EntrarLobby();
    void CrearSala();
    void UnirsePorCodigo();
    void CopiarCodigo();
    void PartidaRapida();
    void CancelarPartidaRapida();
    void IniciarSala();
    void SetNickName();
    void SalirLobby();
    void SalirSala();

    // --- what the lobby and the online toss use (MenuOnline) ---
    void MostrarBotonesSala(bool mostrar) override;
    void MostrarSorteoOnline() override;
    void MostrarGanadorSorteo(const std::string& ganador, const std::string& perdedor) override;
    void OcultarSorteoOnline() override;
    void ActualizarColorP2() override;

    // --- panels ---
    void AbrirMenuModoLocal();
    void AbrirMenuModoUnJugador();
    void VolverMenuPrincipal();

    // --- settings ---
    void SetNombrePlayer1(const tg::InputField& nombre);
    void SetNombrePlayer2(const tg::InputField& nombre);
    void SumarGolParaGanar();
    void RestarGolParaGanar();
    void SumarNumeroBolas();
    void RestarNumeroBolas();
    void ColorSiguienteP1();
    void ColorAnteriorP1();
    void ColorSiguienteP2();
    void ColorAnteriorP2();
    void EstadioSiguiente();
    void EstadioAnterior();
    void NivelNormal();
    void NivelDificil();
    void NivelFacil();
    void NivelExperto();

    // --- language ---
    void SetIdioma(const std::string& i);
    void SetIdiomaUI();

    // --- sound and links ---
    void SonidoBoton();
    void AbrirPaginaWeb();
    void AbrirPoliticasDePrivacidad();
    void AbrirFacebook();
    void AbrirInstagram();
    void AbrirTwitter();
    void AbrirYoutube();
    void AbrirTikTok();
    void AbrirSteam();

    // Limits of the steppers.
    static constexpr int kGolesMin = 1, kGolesMax = 5;
    static constexpr int kBolasMin = 3, kBolasMax = 7;
    static constexpr const char* kNombreIA = "Player IA";

  private:
    // The coin toss of the offline modes: draws the winner, fills the labels, shows the coin and
    // schedules `metodo` 8 seconds later.
    void Sorteo(tg::ObjectRef& panel, const std::string& segundo, const char* metodo);
    // Writes every display of the set-up panels from the match settings.
    void ActualizarAjustesUI();
    // The objects named `nombre` in the set-up panels (a display of each panel).
    std::vector<tg::GameObject*> Displays(const char* nombre) const;
    void MostrarTexto(const char* nombre, const std::string& texto);
    void MostrarColores();
    void MostrarEstadio();
    void MarcarNivel();
    void MarcarIdioma(int indice);
    void Abrir(const std::string& direccion);
};

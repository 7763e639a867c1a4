// The lobby manager: the game's side of the room service in the menu scene. It lives on the persistent
// game-controller object beside the game controller, which reaches it as `netManager`, and the menu
// calls it from its buttons. It connects to the service, enters and leaves the lobby, keeps the list of
// open rooms, creates a two-player room or joins one by name, shows the room's members, gives the host
// the start and resume buttons once a second member is in, loads the online match for both members
// and keeps the second player's colour the same on both clients (`SetColorPl2RPC`).
//
// The service's notifications arrive on the main thread, once a frame, from the world's network
// client (NetSystem). Failures reach the player: a connection that fails or is lost, and a room the
// service refuses, show a short notice in the interface language (labels of the menu's panels, named
// after the failure), and the player can try again. Without a network client in the world (a run with
// no network at all) the online button only shows that there is no connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/SalaOnline.h"
#include "net/NetListener.h"
#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorJuego;
class MenuOnline;
namespace tg {
class GameObject;
class InputField;
namespace net {
class NetClient;
}  // namespace net
}  // namespace tg

class NetManager : public tg::Behaviour, public SalaOnline, public tg::net::NetListener {
  public:
    NetManager();

    // The game version given to the service; a service that expects another refuses the connection.
    static constexpr const char* kVersionJuego = "2";
    // Seconds from the host's start to the online match scene.
    static constexpr double kEsperaPartido = 8.0;
    static constexpr int kEscenaOnline = 1;
    // The room options of the game: visible, open, user identities published, two members.
    static constexpr int kMiembrosSala = 2;
    // The longest nickname and room name the service takes, in bytes of UTF-8; longer typed text is
    // cut at a character boundary before it is sent.
    static constexpr size_t kBytesApodo = 32;
    static constexpr size_t kBytesNombreSala = 32;

    // --- wired in the template, or handed over by the menu ---
    tg::Ref<ControladorJuego> CtrlJuego;
    tg::Ref<tg::InputField> inputNombreSala;
    tg::Ref<tg::InputField> inputNickName;
    tg::Ref<tg::InputField> inputCodigoSala;
    tg::ObjectRef PanelSalasUI;      // its children are the room entries
    std::string SalaSlotUI;          // template of one room entry (a button with BotonSala and a label)
    tg::ObjectRef PanelJugadoresUI;  // its children are the member entries
    std::string JugadorSlotUI;       // template of one member entry (a label)

    void Awake() override;
    void OnDestroy() override;
    // Redraws the room list when the interface language changed under it.
    void Update(float dt) override;

    // --- operations ---
    void ConectarServidor();
    // The menu scene has opened (again): a connected client shows the connection message, and one
    // still in a room (back from a match that could not start) sees the room's panel, not the main one.
    void MenuAbierto();
    void EntrarLobby() override;
    void CrearSala() override;
    void EntrarSala(const std::string& nombreSala) override;
    void IniciarSala() override;
    void InvokeLoadLevel() override;
    void SalirSala() override;
    void SalirLobby() override;
    void DesconectarServidor() override;
    bool EnSala() const override;
    bool EsAnfitrion() const override;
    std::string ApodoDeJugador(int numero) const override;
    std::vector<int> NumerosDeMiembros() const override;
    void AnularSorteo() override;
    void AbandonarSala() override;
    void EnviarSorteoMoneda() override;
    void EnviarGanador(int ganador) override;
    void SetNickName();
    // Joins the room of the invite code typed in `inputCodigoSala`, on whichever node runs it.
    void UnirsePorCodigo();
    // Puts the room's invite code on the clipboard, for the player to send to a friend.
    void CopiarCodigo();
    // The quick match: waits in the service's queue for any other player, with the wait's panel over
    // the lobby, until the two are put in one new room (the earlier one hosts and starts the match at
    // once, with the game's default match and a stadium drawn at random); or leaves the queue.
    void PartidaRapida();
    void CancelarPartidaRapida();
    void SetColorPlayer2(int i);
    void SetColorPl2RPC(int i);
    void ActualizarListaJugadoresUI();

    // --- notifications of the service ---
    void OnConnected() override;
    void OnConnectFailed(tg::net::NetReason reason) override;
    void OnDisconnected(tg::net::NetReason reason) override;
    void OnJoinedLobby() override;
    void OnRoomListUpdate(const std::vector<tg::net::RoomInfo>& rooms) override;
    void OnJoinedRoom() override;
    void OnCreateRoomFailed(tg::net::NetReason reason) override;
    void OnJoinRoomFailed(tg::net::NetReason reason) override;
    void OnLeftRoom() override;
    void OnMemberEntered(const tg::net::NetMember& member) override;
    void OnMemberLeft(const tg::net::NetMember& member, bool lost) override;
    void OnHostChanged(int32_t hostNumber) override;
    void OnLoadScene(int scene) override;
    void OnQuickMatchQueued() override;
    void OnQuickMatchLeft(tg::net::NetReason reason) override;
    void OnQuickMatchFound(bool host) override;

    // The notices of the menu's panels, by label name: the main panel's notice ("AvisoOnline"), the
    // lobby panel's ("AvisoLobby") and the room panel's ("AvisoSala").
    static constexpr const char* kAvisoOnline = "AvisoOnline";
    static constexpr const char* kAvisoLobby = "AvisoLobby";
    static constexpr const char* kAvisoSala = "AvisoSala";
    // The room's notice when a member left while the coin was in the air.
    static constexpr const char* kAvisoSorteoCancelado = "AvisoSorteoCancelado";
    // The room's notice once its invite code is on the clipboard.
    static constexpr const char* kAvisoCodigoCopiado = "AvisoCodigoCopiado";
    // The room's notice when the quick match put the player in it.
    static constexpr const char* kAvisoRivalEncontrado = "AvisoRivalEncontrado";
    // The lobby's panel of a player waiting in the quick match's queue.
    static constexpr const char* kPanelPartidaRapida = "PanelPartidaRapida";
    // The match a quick match plays: the game's default goals to win, balls and the first two colours.
    static constexpr int kGolesRapida = 3;
    static constexpr int kBolasRapida = 5;
    static constexpr int kColorP1Rapida = 0;
    static constexpr int kColorP2Rapida = 1;
    // The preference the nickname is remembered under, to be there on the next visit of the lobby.
    static constexpr const char* kClaveApodo = "NickName";
    // The lobby's hidden label whose (translated) text is the pattern of a room entry's details, with
    // {anfitrion}, {miembros}, {goles} and {bolas} in it; and the label shown when no room is listed.
    static constexpr const char* kFormatoSala = "FormatoSalaTexto";
    static constexpr const char* kSinSalas = "SinSalasTexto";
    static const char* AvisoDeConexion(tg::net::NetReason reason);
    static const char* AvisoDeSala(tg::net::NetReason reason);

  private:
    // The world's network client, bound to this manager and the game controller on first use; null
    // when the world has none.
    tg::net::NetClient* Cliente();
    // The world's network client as it is, bound or not; null when the world has none.
    tg::net::NetClient* Red() const;
    void Soltar();
    MenuOnline* Menu() const;

    void Conectar(tg::net::NetClient& cliente);
    void MostrarAviso(const tg::ObjectRef& panel, const char* contenedor, const char* aviso);
    void VolverAlMenuPrincipal();
    void MostrarMensajeConexion(const std::string& texto);
    void Limpiar(const tg::ObjectRef& contenedor);
    void CancelarSorteo();
    // The room's panel for this client's role (host or guest), which can change while it is shown.
    void MostrarRolEnSala();
    // The coin of an online toss is shown, or the host's match load is pending.
    bool SorteoEnCurso() const;
    std::string Apodo() const;
    // The details of a room entry in the lobby: host, members, goals and balls.
    std::string DetallesSala(const tg::net::RoomInfo& sala, const std::string& formato) const;
    // The (translated) pattern of an entry's details, as the lobby's hidden label holds it now.
    std::string FormatoSala() const;
    void MostrarSalas();
    void MostrarEsperaRapida(bool mostrar);
    // The host of a quick match's room starts the match once its rival is in, as the start button does.
    void EmpezarPartidaRapida();
    // The match this client has set up, as the lobby's list shows it.
    std::pair<int, int> OpcionesPartido() const;
    // On the room's host, before the match: tells the service the goals and balls the room panel now
    // shows, when they differ from what it last told, so every lobby's entry follows them.
    void AvisarOpcionesSala();

    tg::net::NetClient* cliente_ = nullptr;
    bool lobbyPedido_ = false;                      // the online button was pressed while not connected
    std::vector<tg::net::RoomInfo> salas_;          // the list as last shown
    std::string formatoMostrado_;                   // the pattern its entries were written with
    bool anfitrionRapida_ = false;                  // hosts a quick match's room whose match has not started
    bool rivalEncontrado_ = false;                  // the room it is entering comes from the quick match
    std::pair<int, int> opcionesAvisadas_{-1, -1};  // the goals and balls the service last heard
};

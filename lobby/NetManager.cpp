#include "NetManager.h"

#include <algorithm>
#include <utility>

#include "app/Services.h"
#include "game/ControladorJuego.h"
#include "game/MenuOnline.h"
#include "lobby/LlamadasSala.h"
#include "net/NetClient.h"
#include "net/NetSystem.h"
#include "online/IdentidadesRed.h"
#include "prefs/PreferencesStore.h"
#include "prefs/Settings.h"
#include "protocol/InviteCode.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

using tg::net::NetReason;

namespace {

// The room's settings that only the host chooses, hidden from the guest.
constexpr const char* kAjustesAnfitrion[] = {"GolesParaGanar", "NumeroBolas", "ColorBolasP1", "PanelEstadio"};
constexpr const char* kColorInvitado = "ColorBolasP2";
constexpr const char* kEsperaInvitado = "Mensaje (En espera...)";
constexpr const char* kEsperaAnfitrion = "Mensaje2 (En espera...) (2)";
constexpr float kSeparacionLista = 10.f;  // between two entries of a list, reference units

// The first text label of an entry or its children.
tg::Text* PrimeraEtiqueta(tg::GameObject& o) {
    return o.GetComponentInChildren<tg::Text>(true);
}

// `texto` cut to at most `bytes` bytes without splitting a character.
std::string CortarUtf8(std::string texto, size_t bytes) {
    if (texto.size() <= bytes) return texto;
    size_t n = bytes;
    while (n > 0 && (static_cast<unsigned char>(texto[n]) & 0xC0) == 0x80) --n;
    texto.resize(n);
    return texto;
}

bool EnBlanco(const std::string& t) {
    return t.find_first_not_of(' ') == std::string::npos;
}

// `texto` with every `marca` in it replaced by `valor`.
std::string Reemplazar(std::string texto, std::string_view marca, std::string_view valor) {
    for (size_t i = texto.find(marca); i != std::string::npos; i = texto.find(marca, i + valor.size()))
        texto.replace(i, marca.size(), valor);
    return texto;
}

// A number the lobby shows, or a dash when the service did not tell it.
std::string Cifra(int n) {
    return n > 0 ? std::to_string(n) : "-";
}

void Mostrar(tg::GameObject* o, bool mostrar) {
    if (o) o->SetActive(mostrar);
}

// Entry `indice` of a list goes below the ones before it, from where its template puts the first.
void ColocarEnLista(tg::GameObject& entrada, size_t indice) {
    if (auto* rt = entrada.GetComponent<tg::RectTransform>()) {
        const tg::Vec2 p = rt->anchoredPosition();
        rt->SetAnchoredPosition({p.x, p.y - float(indice) * (rt->sizeDelta().y + kSeparacionLista)});
    }
}

}  // namespace

NetManager::NetManager() {
    Method("ConectarServidor", &NetManager::ConectarServidor);
    Method("EntrarLobby", &NetManager::EntrarLobby);
    Method("CrearSala", &NetManager::CrearSala);
    Method("IniciarSala", &NetManager::IniciarSala);
    Method("InvokeLoadLevel", &NetManager::InvokeLoadLevel);
    Method("SalirSala", &NetManager::SalirSala);
    Method("SalirLobby", &NetManager::SalirLobby);
    Method("DesconectarServidor", &NetManager::DesconectarServidor);
    Method("SetNickName", &NetManager::SetNickName);
    Method("UnirsePorCodigo", &NetManager::UnirsePorCodigo);
    Method("CopiarCodigo", &NetManager::CopiarCodigo);
    Method("PartidaRapida", &NetManager::PartidaRapida);
    Method("CancelarPartidaRapida", &NetManager::CancelarPartidaRapida);
    Method("ActualizarListaJugadoresUI", &NetManager::ActualizarListaJugadoresUI);
}

void NetManager::Awake() {
    Cliente();
}

void NetManager::OnDestroy() {
    Soltar();
}

tg::net::NetClient* NetManager::Red() const {
    auto* sistema = gameObject().world().FindSystem<tg::net::NetSystem>();
    return sistema ? sistema->client() : nullptr;
}

tg::net::NetClient* NetManager::Cliente() {
    tg::net::NetClient* c = Red();
    if (c == cliente_) return c;
    // A new client (the earlier one, if any, is gone with its system's Attach).
    cliente_ = c;
    if (!c || !CtrlJuego) return c;
    // Only the world's one game controller answers the calls of its identity: a second one, which is
    // about to destroy itself, stays out.
    if (ControladorJuego::instancia(world()) != CtrlJuego.get()) {
        cliente_ = nullptr;
        return nullptr;
    }
    c->AddListener(this);
    llamadasSala::Registrar(c->methods());
    // The game controller first: a call goes to the first component of the identity that has it.
    llamadasSala::kJuego.Bind(c->objects(), *CtrlJuego);
    llamadasSala::kSala.Bind(c->objects(), *this);
    return c;
}

void NetManager::Soltar() {
    tg::net::NetClient* c = Red();
    if (!c || c != cliente_) return;
    c->RemoveListener(this);
    c->objects().Unbind(red::kControladorJuego, this);
    if (CtrlJuego) c->objects().Unbind(red::kControladorJuego, CtrlJuego.get());
    cliente_ = nullptr;
}

MenuOnline* NetManager::Menu() const {
    tg::GameObject* o = Find("CtrlMenuPrincipal");
    return o ? o->GetComponent<MenuOnline>() : nullptr;
}

// ------------------------------------------------------------------ connection

std::string NetManager::Apodo() const {
    std::string apodo;
    if (inputNickName && !EnBlanco(inputNickName->text()))
        apodo = inputNickName->text();
    else if (CtrlJuego)
        apodo = CtrlJuego->NombrePlayer1;
    return CortarUtf8(apodo, kBytesApodo);
}

void NetManager::Conectar(tg::net::NetClient& c) {
    const tg::Settings& s = tg::Services::Of(world()).settings();
    tg::net::ConnectSettings ajustes;
    ajustes.host = s.GetString("server.host");
    ajustes.port = uint16_t(std::clamp<int64_t>(s.GetInt("server.port"), 1, 65535));
    ajustes.version = kVersionJuego;
    ajustes.nickname = Apodo();
    c.Connect(ajustes);
}

void NetManager::ConectarServidor() {
    tg::net::NetClient* c = Cliente();
    if (!c || c->connected() || c->connecting()) return;
    Conectar(*c);
}

void NetManager::MenuAbierto() {
    tg::net::NetClient* c = Cliente();
    if (c && c->connected()) MostrarMensajeConexion("Modo Online contectado!");
    if (!c || !c->inRoom() || !CtrlJuego || !CtrlJuego->SalaGO) return;
    Mostrar(CtrlJuego->MenuPrincipalGO.get(), false);
    OnJoinedRoom();
}

void NetManager::OnConnected() {
    MostrarMensajeConexion("Modo Online contectado!");
    // Scene synchronisation is always on: a scene the host loads through the service reaches
    // OnLoadScene on every member.
    if (CtrlJuego) MostrarAviso(CtrlJuego->MenuPrincipalGO, kAvisoOnline, nullptr);
    if (lobbyPedido_) {
        lobbyPedido_ = false;
        if (tg::net::NetClient* c = Cliente()) c->JoinLobby();
    }
}

void NetManager::OnConnectFailed(NetReason reason) {
    lobbyPedido_ = false;
    MostrarMensajeConexion("");
    if (CtrlJuego) MostrarAviso(CtrlJuego->MenuPrincipalGO, kAvisoOnline, AvisoDeConexion(reason));
}

void NetManager::OnDisconnected(NetReason reason) {
    lobbyPedido_ = false;
    CancelarSorteo();
    // The queue ended with the connection: the lobby shows no wait the next time.
    MostrarEsperaRapida(false);
    anfitrionRapida_ = rivalEncontrado_ = false;
    MostrarMensajeConexion("");
    if (reason == NetReason::LeftOnPurpose) return;
    // Out of the lobby and the room: back to the main panel, with the reason.
    VolverAlMenuPrincipal();
    if (CtrlJuego) MostrarAviso(CtrlJuego->MenuPrincipalGO, kAvisoOnline, AvisoDeConexion(reason));
}

void NetManager::MostrarMensajeConexion(const std::string& texto) {
    if (tg::GameObject* o = Find("MensajeDeConexion"))
        if (auto* t = o->GetComponentInChildren<tg::Text>(true)) t->SetText(texto);
}

void NetManager::DesconectarServidor() {
    lobbyPedido_ = false;
    if (tg::net::NetClient* c = Cliente()) c->Disconnect();
}

void NetManager::SetNickName() {
    if (!inputNickName) return;
    const std::string apodo = CortarUtf8(inputNickName->text(), kBytesApodo);
    // Remembered for the next visit, typed or not yet connected.
    if (!EnBlanco(apodo)) tg::Services::Of(world()).prefs().SetString(kClaveApodo, apodo);
    if (tg::net::NetClient* c = Cliente()) c->SetNickname(apodo);
}

// ------------------------------------------------------------------ lobby

void NetManager::EntrarLobby() {
    tg::net::NetClient* c = Cliente();
    tg::GameObject* principal = CtrlJuego ? CtrlJuego->MenuPrincipalGO.get() : nullptr;
    if (!c) {
        MostrarAviso(CtrlJuego ? CtrlJuego->MenuPrincipalGO : tg::ObjectRef(), kAvisoOnline,
                     AvisoDeConexion(NetReason::NotConnected));
        return;
    }
    if (!c->connected()) {
        // Not connected (yet, or any more): connect, and join the lobby once connected.
        lobbyPedido_ = true;
        if (principal) MostrarAviso(CtrlJuego->MenuPrincipalGO, kAvisoOnline, "AvisoConectando");
        if (!c->connecting()) Conectar(*c);
        return;
    }
    if (!c->inLobby()) {
        c->JoinLobby();
        return;
    }
    Mostrar(principal, false);
    if (CtrlJuego) Mostrar(CtrlJuego->LobbyGO.get(), true);
}

void NetManager::OnJoinedLobby() {
    if (!CtrlJuego) return;
    MostrarAviso(CtrlJuego->MenuPrincipalGO, kAvisoOnline, nullptr);
    MostrarAviso(CtrlJuego->LobbyGO, kAvisoLobby, nullptr);
    Mostrar(CtrlJuego->MenuPrincipalGO.get(), false);
    Mostrar(CtrlJuego->LobbyGO.get(), true);
}

void NetManager::SalirLobby() {
    MostrarEsperaRapida(false);
    if (tg::net::NetClient* c = Cliente()) {
        c->LeaveQuickMatch();  // nobody waits for a player who left the lobby
        c->LeaveLobby();
    }
    Log("SalirLobby");
}

void NetManager::Limpiar(const tg::ObjectRef& contenedor) {
    tg::GameObject* o = contenedor.get();
    if (!o) return;
    const std::vector<tg::GameObject*> hijos = o->children();
    for (tg::GameObject* h : hijos) {
        h->SetParent(nullptr, false);
        Destroy(*h);
    }
}

std::string NetManager::FormatoSala() const {
    tg::GameObject* lobby = CtrlJuego ? CtrlJuego->LobbyGO.get() : nullptr;
    tg::GameObject* formato = lobby ? lobby->FindDescendant(kFormatoSala) : nullptr;
    tg::Text* patron = formato ? formato->GetComponent<tg::Text>() : nullptr;
    return patron && !patron->text().empty() ? patron->text() : "{anfitrion} · {miembros}";
}

std::string NetManager::DetallesSala(const tg::net::RoomInfo& sala, const std::string& formato) const {
    std::string texto = formato;
    texto = Reemplazar(std::move(texto), "{anfitrion}", sala.hostNickname.empty() ? "?" : sala.hostNickname);
    texto = Reemplazar(std::move(texto), "{miembros}",
                       std::to_string(sala.members) + "/" + std::to_string(sala.maxMembers));
    texto = Reemplazar(std::move(texto), "{goles}", Cifra(sala.goals));
    return Reemplazar(std::move(texto), "{bolas}", Cifra(sala.balls));
}

void NetManager::Update(float) {
    // The lobby's texts take the player's language when its panel first shows, which can be after the
    // list came; and the player may change the language later.
    if (!salas_.empty() && FormatoSala() != formatoMostrado_) MostrarSalas();
    AvisarOpcionesSala();
}

std::pair<int, int> NetManager::OpcionesPartido() const {
    if (!CtrlJuego) return {0, 0};
    return {std::clamp(CtrlJuego->GolesParaGanar, 0, 255), std::clamp(CtrlJuego->NumeroBolas, 0, 255)};
}

void NetManager::AvisarOpcionesSala() {
    tg::net::NetClient* c = Red();
    if (!c || c != cliente_ || !c->isHost() || c->room()->scene >= 0 || !CtrlJuego) return;
    const std::pair<int, int> opciones = OpcionesPartido();
    if (opciones == opcionesAvisadas_) return;
    opcionesAvisadas_ = opciones;
    c->SetRoomOptions(uint8_t(opciones.first), uint8_t(opciones.second));
}

void NetManager::OnRoomListUpdate(const std::vector<tg::net::RoomInfo>& rooms) {
    salas_ = rooms;
    MostrarSalas();
    for (size_t i = 0; i < rooms.size(); ++i) Log("Hay una sala en roomlist");
    Log("Se actualizaron las salas");
}

void NetManager::MostrarSalas() {
    Limpiar(PanelSalasUI);
    formatoMostrado_ = FormatoSala();
    size_t mostradas = 0;
    for (const tg::net::RoomInfo& sala : salas_) {
        if (sala.open && sala.visible && PanelSalasUI && !SalaSlotUI.empty()) {
            if (tg::GameObject* entrada = Instantiate(SalaSlotUI, PanelSalasUI.get())) {
                if (tg::Text* t = PrimeraEtiqueta(*entrada)) t->SetText(sala.name);
                if (tg::GameObject* d = entrada->FindDescendant("SalaSlotDetalle"))
                    if (auto* t = d->GetComponent<tg::Text>())
                        t->SetText(DetallesSala(sala, formatoMostrado_));
                ColocarEnLista(*entrada, mostradas++);
            }
        }
    }
    // An empty lobby says so.
    if (tg::GameObject* lobby = CtrlJuego ? CtrlJuego->LobbyGO.get() : nullptr)
        Mostrar(lobby->FindDescendant(kSinSalas), mostradas == 0);
    // A list that got shorter is not left scrolled past its end.
    if (tg::GameObject* vista = PanelSalasUI ? PanelSalasUI->parent() : nullptr)
        if (auto* scroll = vista->GetComponent<tg::ScrollView>()) scroll->ScrollBy(0.f);
}

// ------------------------------------------------------------------ rooms

void NetManager::CrearSala() {
    const std::string nombre =
        inputNombreSala ? CortarUtf8(inputNombreSala->text(), kBytesNombreSala) : std::string();
    if (tg::net::NetClient* c = Cliente()) {
        tg::net::RoomOptions opciones;
        opciones.visible = true;
        opciones.open = true;
        opciones.publishUserIds = true;
        opciones.maxMembers = kMiembrosSala;
        if (CtrlJuego) {
            opciones.goals = uint8_t(OpcionesPartido().first);
            opciones.balls = uint8_t(OpcionesPartido().second);
        }
        c->CreateRoom(nombre, opciones);
    } else if (CtrlJuego) {
        MostrarAviso(CtrlJuego->LobbyGO, kAvisoLobby, AvisoDeSala(NetReason::NotConnected));
    }
    Log("Sala creada: " + nombre);
}

void NetManager::EntrarSala(const std::string& nombreSala) {
    if (tg::net::NetClient* c = Cliente()) {
        c->JoinRoom(nombreSala);
    } else if (CtrlJuego) {
        MostrarAviso(CtrlJuego->LobbyGO, kAvisoLobby, AvisoDeSala(NetReason::NotConnected));
    }
    Log("entro a sala :" + nombreSala);
}

void NetManager::UnirsePorCodigo() {
    const std::string tecleado = inputCodigoSala ? inputCodigoSala->text() : std::string();
    tg::net::NetClient* c = Cliente();
    if (!c) {
        if (CtrlJuego) MostrarAviso(CtrlJuego->LobbyGO, kAvisoLobby, AvisoDeSala(NetReason::NotConnected));
        return;
    }
    // What cannot be a code is told at once; the service says whether a well-formed one is a room's.
    const std::optional<std::string> codigo = tg::net::NormalizeInviteCode(tecleado);
    if (!codigo) {
        if (CtrlJuego) MostrarAviso(CtrlJuego->LobbyGO, kAvisoLobby, AvisoDeSala(NetReason::NoSuchCode));
        return;
    }
    c->JoinRoomByCode(*codigo);
    Log("entro a sala por codigo");
}

void NetManager::CopiarCodigo() {
    tg::net::NetClient* c = Cliente();
    if (!c || !c->room() || c->room()->code.empty()) return;
    tg::Services::Of(world()).CopyToClipboard(c->room()->code);
    if (CtrlJuego) MostrarAviso(CtrlJuego->SalaGO, kAvisoSala, kAvisoCodigoCopiado);
}

// ------------------------------------------------------------------ quick match

void NetManager::PartidaRapida() {
    tg::net::NetClient* c = Cliente();
    if (!c || !c->connected()) {
        if (CtrlJuego) MostrarAviso(CtrlJuego->LobbyGO, kAvisoLobby, AvisoDeSala(NetReason::NotConnected));
        return;
    }
    if (CtrlJuego) MostrarAviso(CtrlJuego->LobbyGO, kAvisoLobby, nullptr);
    MostrarEsperaRapida(true);
    c->QueueQuickMatch();
    Log("partida rapida: en la cola");
}

void NetManager::CancelarPartidaRapida() {
    MostrarEsperaRapida(false);
    if (tg::net::NetClient* c = Cliente()) c->LeaveQuickMatch();
    Log("partida rapida: fuera de la cola");
}

void NetManager::MostrarEsperaRapida(bool mostrar) {
    tg::GameObject* lobby = CtrlJuego ? CtrlJuego->LobbyGO.get() : nullptr;
    tg::GameObject* panel = lobby ? lobby->FindDescendant(kPanelPartidaRapida) : nullptr;
    // Shown again while it shows, the count goes on: it counts the whole wait.
    if (panel && panel->activeSelf() != mostrar) panel->SetActive(mostrar);
}

void NetManager::OnQuickMatchQueued() {
    // Also after a pairing that could not go on put the player back at its place.
    if (!EnSala()) MostrarEsperaRapida(true);
}

void NetManager::OnQuickMatchLeft(NetReason reason) {
    MostrarEsperaRapida(false);
    if (reason != NetReason::None && CtrlJuego)
        MostrarAviso(CtrlJuego->LobbyGO, kAvisoLobby, AvisoDeSala(reason));
}

void NetManager::OnQuickMatchFound(bool host) {
    MostrarEsperaRapida(false);
    anfitrionRapida_ = host;
    rivalEncontrado_ = true;
    Log(host ? "partida rapida: rival encontrado, anfitrion" : "partida rapida: rival encontrado");
}

void NetManager::EmpezarPartidaRapida() {
    tg::net::NetClient* c = Cliente();
    if (!anfitrionRapida_ || !c || !c->isHost() || !c->room() || c->room()->members.size() < 2 ||
        !CtrlJuego || SorteoEnCurso())
        return;
    anfitrionRapida_ = false;
    ControladorJuego& juego = *CtrlJuego;
    juego.CargarPartida = false;
    juego.GolesParaGanar = kGolesRapida;
    juego.NumeroBolas = kBolasRapida;
    juego.ColorP1 = kColorP1Rapida;
    juego.ColorP2 = kColorP2Rapida;
    const int estadios = int(juego.ImgEstadioList.size());
    juego.EstadioIndex = estadios > 0 ? world().random().Range(0, estadios) : 0;
    SetColorPlayer2(kColorP2Rapida);
    Log("partida rapida: estadio " + std::to_string(juego.EstadioIndex));
    juego.IniciarPartido();
}

void NetManager::OnCreateRoomFailed(NetReason reason) {
    if (CtrlJuego) MostrarAviso(CtrlJuego->LobbyGO, kAvisoLobby, AvisoDeSala(reason));
}

void NetManager::OnJoinRoomFailed(NetReason reason) {
    // The rival a quick match found went away before this client reached its room (it left while
    // this client moved to its node): the player goes on waiting for another, as it asked to.
    const bool rivalIdo =
        reason == NetReason::NoSuchRoom || reason == NetReason::RoomClosed || reason == NetReason::RoomFull;
    if (std::exchange(rivalEncontrado_, false) && rivalIdo) {
        tg::net::NetClient* c = Cliente();
        if (c && c->connected()) {
            Log("partida rapida: el rival ya no esta; otra vez en la cola");
            PartidaRapida();
            return;
        }
    }
    if (CtrlJuego) MostrarAviso(CtrlJuego->LobbyGO, kAvisoLobby, AvisoDeSala(reason));
}

void NetManager::OnJoinedRoom() {
    tg::net::NetClient* c = Cliente();
    if (!c || !c->room() || !CtrlJuego) return;
    ControladorJuego& juego = *CtrlJuego;
    // A room this client created holds its match already; a room it joins as a guest tells it
    // nothing, so that on becoming the host it tells its own.
    opcionesAvisadas_ = c->isHost() && !rivalEncontrado_ ? OpcionesPartido() : std::pair<int, int>{-1, -1};
    MostrarAviso(juego.LobbyGO, kAvisoLobby, nullptr);
    Mostrar(juego.LobbyGO.get(), false);
    Mostrar(juego.SalaGO.get(), true);
    MostrarAviso(juego.SalaGO, kAvisoSala, nullptr);
    // Every visit of the room panel starts from the same layout: the coin of an earlier room gone, the
    // start buttons hidden until a second member is in.
    if (MenuOnline* menu = Menu()) {
        menu->OcultarSorteoOnline();
        menu->MostrarBotonesSala(false);
    }
    MostrarRolEnSala();
    tg::GameObject* sala = juego.SalaGO.get();
    if (tg::GameObject* info = sala ? sala->FindDescendant("InfoSalaNombre") : Find("InfoSalaNombre"))
        if (auto* t = info->GetComponent<tg::Text>()) t->SetText(c->room()->name);
    if (tg::GameObject* codigo = sala ? sala->FindDescendant("InfoSalaCodigo") : nullptr)
        if (auto* t = codigo->GetComponent<tg::Text>()) t->SetText(c->room()->code);
    MostrarEsperaRapida(false);
    if (std::exchange(rivalEncontrado_, false)) MostrarAviso(juego.SalaGO, kAvisoSala, kAvisoRivalEncontrado);
    ActualizarListaJugadoresUI();
}

void NetManager::MostrarRolEnSala() {
    tg::net::NetClient* c = Cliente();
    if (!c || !c->room() || !CtrlJuego) return;
    // Goals to win, ball count, the first colour and the stadium are the host's choice, the second
    // colour the guest's. The panel may have shown the other role before, so each is set either way.
    const bool anfitrion = c->isHost();
    tg::GameObject* sala = CtrlJuego->SalaGO.get();
    auto buscar = [&](const char* nombre) { return sala ? sala->FindDescendant(nombre) : Find(nombre); };
    for (const char* nombre : kAjustesAnfitrion) Mostrar(buscar(nombre), anfitrion);
    Mostrar(buscar(kColorInvitado), !anfitrion);
    Mostrar(buscar("AjustesAnfitrionTexto"), !anfitrion);
    Mostrar(buscar(kEsperaInvitado), !anfitrion);
    Mostrar(buscar(kEsperaAnfitrion), anfitrion);
}

void NetManager::OnMemberEntered(const tg::net::NetMember&) {
    // A new member is in: the news of the one who left is old (the quick match's news stays).
    if (CtrlJuego && !anfitrionRapida_) MostrarAviso(CtrlJuego->SalaGO, kAvisoSala, nullptr);
    ActualizarListaJugadoresUI();
}

void NetManager::OnMemberLeft(const tg::net::NetMember&, bool) {
    // A toss in the air needs both members: it is called off, and the one left is told why.
    if (SorteoEnCurso()) {
        AnularSorteo();
        if (CtrlJuego) MostrarAviso(CtrlJuego->SalaGO, kAvisoSala, kAvisoSorteoCancelado);
    }
    // The list and the host's buttons follow the members who are still in, so a host left alone
    // cannot start a match nobody will join.
    ActualizarListaJugadoresUI();
}

void NetManager::OnHostChanged(int32_t) {
    // The host left and this client may have taken its place: the room's panel follows the new role
    // (the host's settings, and its start buttons once a second member is in).
    tg::net::NetClient* c = Cliente();
    if (!c || !c->inRoom() || !CtrlJuego || !CtrlJuego->SalaGO) return;
    // A host that leaves closes its room behind it; the one who stays waits for a new second player,
    // so a room that never started a match opens again.
    if (c->isHost() && !c->room()->open && c->room()->scene < 0) c->SetRoomFlags(/*open=*/true, std::nullopt);
    MostrarRolEnSala();
    ActualizarListaJugadoresUI();
}

bool NetManager::SorteoEnCurso() const {
    return IsInvoking("InvokeLoadLevel") || Find("SorteoText") != nullptr;
}

void NetManager::AnularSorteo() {
    if (!SorteoEnCurso()) return;
    CancelarSorteo();
    Log("Sorteo anulado");
    // The host's toss also hid its stadium choice: the role's panel comes back whole.
    MostrarRolEnSala();
    ActualizarListaJugadoresUI();
    // The calls of the toss stay in the room's buffer for whoever joins later; the host's "no winner"
    // after them calls the replayed toss off on the joiner too.
    tg::net::NetClient* c = Cliente();
    if (c && c->isHost()) EnviarGanador(0);
}

void NetManager::ActualizarListaJugadoresUI() {
    tg::net::NetClient* c = Cliente();
    Limpiar(PanelJugadoresUI);
    if (!c || !c->room()) return;
    const tg::net::RoomState& sala = *c->room();
    size_t i = 0;
    for (const tg::net::NetMember& m : sala.members) {
        if (!PanelJugadoresUI || JugadorSlotUI.empty()) break;
        if (tg::GameObject* entrada = Instantiate(JugadorSlotUI, PanelJugadoresUI.get())) {
            if (tg::Text* t = PrimeraEtiqueta(*entrada)) t->SetText(m.nickname);
            ColocarEnLista(*entrada, i++);
        }
    }
    const bool listos = sala.members.size() >= 2 && c->isHost();
    if (Find("CtrlMenuPrincipal")) {
        if (MenuOnline* menu = Menu()) menu->MostrarBotonesSala(listos);
        tg::GameObject* panel = CtrlJuego ? CtrlJuego->SalaGO.get() : nullptr;
        tg::GameObject* espera = panel ? panel->FindDescendant(kEsperaAnfitrion) : Find(kEsperaAnfitrion);
        if (c->isHost()) Mostrar(espera, !listos);
    }
    EmpezarPartidaRapida();
}

void NetManager::IniciarSala() {
    CancelInvoke("InvokeLoadLevel");
    Invoke("InvokeLoadLevel", kEsperaPartido);
}

void NetManager::InvokeLoadLevel() {
    tg::net::NetClient* c = Cliente();
    if (!c || !c->isHost()) return;
    c->SetRoomFlags(/*open=*/false, std::nullopt);
    c->LoadScene(kEscenaOnline);
}

void NetManager::OnLoadScene(int scene) {
    if (!world().HasScene(scene)) {
        // Nothing to wait for: calls for that scene go on at once.
        Log("no hay escena " + std::to_string(scene));
        if (tg::net::NetClient* c = Cliente()) c->SceneReady();
        return;
    }
    LoadScene(scene);
}

void NetManager::SalirSala() {
    CancelarSorteo();
    tg::net::NetClient* c = Cliente();
    if (c && c->isHost()) c->SetRoomFlags(/*open=*/false, std::nullopt);
    Limpiar(PanelJugadoresUI);
    Limpiar(PanelSalasUI);
    salas_.clear();
    if (c) c->LeaveRoom();
}

void NetManager::OnLeftRoom() {
    CancelarSorteo();
    anfitrionRapida_ = false;
    if (CtrlJuego) {
        Mostrar(CtrlJuego->SalaGO.get(), false);
        Mostrar(CtrlJuego->LobbyGO.get(), true);
    }
    Log("Salir de Sala");
}

void NetManager::CancelarSorteo() {
    CancelInvoke("InvokeLoadLevel");
    if (MenuOnline* menu = Menu()) menu->OcultarSorteoOnline();
}

void NetManager::VolverAlMenuPrincipal() {
    if (!CtrlJuego) return;
    Mostrar(CtrlJuego->SalaGO.get(), false);
    Mostrar(CtrlJuego->LobbyGO.get(), false);
    Mostrar(CtrlJuego->MenuPrincipalGO.get(), true);
}

// ------------------------------------------------------------------ the room, for the coin toss

bool NetManager::EnSala() const {
    const tg::net::NetClient* c = Red();
    return c && c->inRoom();
}

bool NetManager::EsAnfitrion() const {
    const tg::net::NetClient* c = Red();
    return c && c->isHost();
}

std::string NetManager::ApodoDeJugador(int numero) const {
    const tg::net::NetClient* c = Red();
    const tg::net::NetMember* m = c && c->room() ? c->room()->FindMember(numero) : nullptr;
    return m ? m->nickname : std::string();
}

std::vector<int> NetManager::NumerosDeMiembros() const {
    std::vector<int> numeros;
    const tg::net::NetClient* c = Red();
    if (c && c->room())
        for (const tg::net::NetMember& m : c->room()->members) numeros.push_back(int(m.number));
    return numeros;
}

void NetManager::AbandonarSala() {
    if (tg::net::NetClient* c = Red()) c->LeaveRoom();
}

void NetManager::EnviarSorteoMoneda() {
    if (tg::net::NetClient* c = Cliente()) llamadasSala::kSorteoMoneda.Send(*c);
}

void NetManager::EnviarGanador(int ganador) {
    if (tg::net::NetClient* c = Cliente()) llamadasSala::kElegirGanador.Send(*c, int32_t(ganador));
}

// ------------------------------------------------------------------ second colour

void NetManager::SetColorPlayer2(int i) {
    if (tg::net::NetClient* c = Cliente()) llamadasSala::kSetColorPl2RPC.Send(*c, int32_t(i));
}

void NetManager::SetColorPl2RPC(int i) {
    if (!CtrlJuego) return;
    // A colour index from the other client: kept inside the colour list.
    const int colores = int(CtrlJuego->ColoresList.size());
    CtrlJuego->ColorP2 = colores > 0 ? std::clamp(i, 0, colores - 1) : i;
    if (MenuOnline* menu = Menu()) menu->ActualizarColorP2();
}

// ------------------------------------------------------------------ notices

void NetManager::MostrarAviso(const tg::ObjectRef& panel, const char* contenedor, const char* aviso) {
    tg::GameObject* p = panel.get();
    tg::GameObject* c = p ? p->FindDescendant(contenedor) : nullptr;
    if (!c) return;
    c->SetActive(aviso != nullptr);
    for (tg::GameObject* h : c->children()) h->SetActive(aviso && h->name() == aviso);
}

const char* NetManager::AvisoDeConexion(NetReason reason) {
    switch (reason) {
        case NetReason::VersionMismatch:
            return "AvisoVersion";
        case NetReason::ServerFull:
            return "AvisoServidorLleno";
        case NetReason::ConnectionLost:
        case NetReason::Timeout:
        case NetReason::ServerShutdown:
            return "AvisoConexionPerdida";
        default:
            return "AvisoSinServidor";
    }
}

const char* NetManager::AvisoDeSala(NetReason reason) {
    switch (reason) {
        case NetReason::NameTaken:
            return "AvisoNombreOcupado";
        case NetReason::NameInvalid:
            return "AvisoNombreNoValido";
        case NetReason::NoSuchRoom:
            return "AvisoSalaNoExiste";
        case NetReason::RoomFull:
            return "AvisoSalaLlena";
        case NetReason::RoomClosed:
            return "AvisoSalaCerrada";
        case NetReason::RoomBufferFull:
            return "AvisoSalaSinSitio";
        case NetReason::TooManyRooms:
            return "AvisoDemasiadasSalas";
        case NetReason::NoSuchCode:
            return "AvisoCodigoNoValido";
        default:
            return "AvisoSalaError";
    }
}

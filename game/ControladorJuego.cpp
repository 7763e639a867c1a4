#include "ControladorJuego.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "MenuOnline.h"
#include "SalaOnline.h"
#include "app/Services.h"
#include "prefs/PreferencesStore.h"
#include "prefs/RecordWriter.h"
#include "runtime/World.h"
#include "settings/ClavesGuardado.h"
#include "settings/ClavesModoOnline.h"
#include "settings/RegistroCargado.h"

namespace {
constexpr const char* kRolControlador = "ControladorJuego";
constexpr int kEscenaUnJugador = 2;
constexpr int kEscenaLocal = 3;
constexpr int kEscenaMenu = 0;

template <class T>
T Clamped(const std::vector<T>& list, int k) {
    if (list.empty()) return T{};
    return list[size_t(std::clamp(k, 0, int(list.size()) - 1))];
}
}  // namespace

ControladorJuego::ControladorJuego() {
    SetRunsWhilePaused(true);  // it outlives every scene, and a match's pause is not its own
    Method("IniciarModoUnJugador", &ControladorJuego::IniciarModoUnJugador);
    Method("CargarModoUnjugador", &ControladorJuego::CargarModoUnjugador);
    Method("IniciarModoLocal", &ControladorJuego::IniciarModoLocal);
    Method("CargarModoLocal", &ControladorJuego::CargarModoLocal);
    Method("EntrenamientoSalir", &ControladorJuego::EntrenamientoSalir);
    Method("EntrarLobby", &ControladorJuego::EntrarLobby);
    Method("CrearSala", &ControladorJuego::CrearSala);
    Method("SalirSala", &ControladorJuego::SalirSala);
    Method("SalirLobby", &ControladorJuego::SalirLobby);
    Method("IniciarPartido", &ControladorJuego::IniciarPartido);
    Method("IniciarPartidoGuardado", &ControladorJuego::IniciarPartidoGuardado);
    Method("SorteoMoneda", &ControladorJuego::SorteoMoneda);
}

ControladorJuego* ControladorJuego::instancia(const tg::World& world) {
    tg::GameObject* o = world.Unique(kRolControlador);
    return o ? o->GetComponent<ControladorJuego>() : nullptr;
}

void ControladorJuego::Awake() {
    tg::World& mundo = gameObject().world();
    if (ControladorJuego* actual = instancia(mundo); !actual) {
        mundo.SetUnique(kRolControlador, gameObject().handle());
        // The match settings in the automation dump (two online clients compare the toss and colours).
        mundo.SetDumpSection("juego", [juego = tg::Ref<ControladorJuego>(this)](nlohmann::json& out) {
            if (!juego) return;
            out = {{"PlayerGanador", juego->PlayerGanador},
                   {"NombrePlayer1", juego->NombrePlayer1},
                   {"NombrePlayer2", juego->NombrePlayer2},
                   {"GolesParaGanar", juego->GolesParaGanar},
                   {"NumeroBolas", juego->NumeroBolas},
                   {"EstadioIndex", juego->EstadioIndex},
                   {"ColorP1", juego->ColorP1},
                   {"ColorP2", juego->ColorP2},
                   {"CargarPartida", juego->CargarPartida}};
        });
    } else if (actual != this) {
        Destroy(gameObject());
    }
    // A new game controller (the menu's, after the old one was let go) starts outside any room.
    if (netManager && netManager->EnSala()) {
        netManager->AbandonarSala();
        Log("Äbandonar Sala");
    }
    gameObject().SetSurviveSceneLoads(true);
    GolesParaGanar = 3;
}

void ControladorJuego::SetVariables() {
    tg::GameObject* canvas = Find("Canvas");
    if (!canvas) return;
    MenuPrincipalGO = canvas->child(0);
    LobbyGO = canvas->child(1);
    SalaGO = canvas->child(2);
}

void ControladorJuego::DesconectarServidor() {
    if (netManager) netManager->DesconectarServidor();
}

// ------------------------------------------------------------------ online

void ControladorJuego::EntrarLobby() {
    if (netManager) netManager->EntrarLobby();
}

void ControladorJuego::CrearSala() {
    if (netManager) netManager->CrearSala();
}

void ControladorJuego::EntrarSala(const std::string& nombreSala) {
    if (netManager) netManager->EntrarSala(nombreSala);
}

void ControladorJuego::SalirSala() {
    if (netManager) netManager->SalirSala();
}

void ControladorJuego::SalirLobby() {
    if (LobbyGO) LobbyGO->SetActive(false);
    if (MenuPrincipalGO) MenuPrincipalGO->SetActive(true);
    if (netManager) netManager->SalirLobby();
}

void ControladorJuego::IniciarPartido() {
    if (!netManager) return;
    netManager->EnviarSorteoMoneda();
    netManager->IniciarSala();
}

void ControladorJuego::IniciarPartidoGuardado() {
    LeerAjustes(claves::kAjustesOnline);
    PlayerGanador = tg::Services::Of(world()).prefs().GetInt(claves::kPlayerGanadorOnline, 0);
    if (!netManager) return;
    netManager->EnviarGanador(PlayerGanador);
    netManager->InvokeLoadLevel();
}

void ControladorJuego::SorteoMoneda() {
    Log("Sorteo Moneda");
    tg::GameObject* menuGO = Find("CtrlMenuPrincipal");
    // Only the host draws; everybody else learns the winner from its ElegirGanador.
    if (netManager && netManager->EsAnfitrion()) {
        // One of the room's two members, with equal chance: members 1 and 2 in a room whose members
        // never changed, whoever holds the room's two numbers otherwise.
        const int k = world().random().Range(1, 3);
        const std::vector<int> miembros = netManager->NumerosDeMiembros();
        PlayerGanador = miembros.size() >= 2 ? miembros[size_t(k - 1)] : k;
        netManager->EnviarGanador(PlayerGanador);
        if (tg::GameObject* estadio = Find("PanelEstadio")) estadio->SetActive(false);
    }
    if (MenuOnline* menu = menuGO ? menuGO->GetComponent<MenuOnline>() : nullptr) menu->MostrarSorteoOnline();
}

void ControladorJuego::ElegirGanador(int i) {
    PlayerGanador = i;
    Log("Ganador del sorteo: " + std::to_string(i));
    tg::GameObject* menuGO = Find("CtrlMenuPrincipal");
    MenuOnline* menu = menuGO ? menuGO->GetComponent<MenuOnline>() : nullptr;
    // Outside the menu only the setting changes.
    if (!menu || !netManager) return;
    // The loser is the room's other member. A winner who is no longer in the room, a room left with
    // one member, or the host's "no winner" (0, sent when its toss was called off) leave no match to
    // play: the toss is called off rather than shown with a missing name.
    const std::vector<int> miembros = netManager->NumerosDeMiembros();
    const bool enSala = std::find(miembros.begin(), miembros.end(), i) != miembros.end();
    int otro = 0;
    for (int m : miembros)
        if (m != i) otro = m;
    if (!enSala || miembros.size() != 2) {
        netManager->AnularSorteo();
        return;
    }
    menu->MostrarGanadorSorteo(netManager->ApodoDeJugador(i), netManager->ApodoDeJugador(otro));
}

void ControladorJuego::IniciarModoUnJugador() {
    DesconectarServidor();
    LoadScene(kEscenaUnJugador);
}

void ControladorJuego::IniciarModoLocal() {
    DesconectarServidor();
    LoadScene(kEscenaLocal);
}

void ControladorJuego::CargarModoUnjugador() {
    LeerAjustes(claves::kAjustesUnJugador);
    // Records from before the computer had levels hold no level: they read as Normal.
    Nivel = NivelDesdeEntero(tg::Services::Of(world()).prefs().GetInt(claves::kNivelUnJugador, 0));
    IniciarModoUnJugador();
}

void ControladorJuego::CargarModoLocal() {
    LeerAjustes(claves::kAjustesLocal);
    IniciarModoLocal();
}

void ControladorJuego::LeerAjustes(const claves::ClavesAjustes& k) {
    CargarPartida = true;
    const tg::PreferencesStore& p = tg::Services::Of(world()).prefs();
    EstadioIndex = p.GetInt(k.estadioIndex, 0);
    NombrePlayer1 = cargado::Nombre(p, k.nombrePlayer1, "Player 1");
    if (k.nombrePlayer2) NombrePlayer2 = cargado::Nombre(p, k.nombrePlayer2, "Player 2");
    GolesParaGanar = p.GetInt(k.golesParaGanar, 3);
    NumeroBolas = p.GetInt(k.numeroBolas, 5);
    ColorP1 = p.GetInt(k.colorP1, 0);
    ColorP2 = p.GetInt(k.colorP2, 1);
    AcotarAjustes();
}

void ControladorJuego::EscribirAjustes(tg::RecordWriter& w, const claves::ClavesAjustes& k) const {
    w.SetInt(k.estadioIndex, EstadioIndex);
    w.SetString(k.nombrePlayer1, NombrePlayer1);
    if (k.nombrePlayer2) w.SetString(k.nombrePlayer2, NombrePlayer2);
    w.SetInt(k.golesParaGanar, GolesParaGanar);
    w.SetInt(k.numeroBolas, NumeroBolas);
    w.SetInt(k.colorP1, ColorP1);
    w.SetInt(k.colorP2, ColorP2);
}

void ControladorJuego::AcotarAjustes() {
    // A damaged or foreign record may hold anything: keep the settings within what the menu offers.
    GolesParaGanar = std::clamp(GolesParaGanar, 1, 5);
    NumeroBolas = std::clamp(NumeroBolas, 3, 7);
    if (!ColoresList.empty()) {
        ColorP1 = std::clamp(ColorP1, 0, int(ColoresList.size()) - 1);
        ColorP2 = std::clamp(ColorP2, 0, int(ColoresList.size()) - 1);
    }
    if (!ImgEstadioList.empty()) EstadioIndex = std::clamp(EstadioIndex, 0, int(ImgEstadioList.size()) - 1);
}

void ControladorJuego::EntrenamientoSalir() {
    LoadScene(kEscenaMenu);
    Destroy(gameObject());
}

tg::Material ControladorJuego::MaterialBola(int k) const {
    return Clamped(ColoresList, k);
}
tg::Material ControladorJuego::MaterialTaco(int k) const {
    return Clamped(ColoresTacoList, k);
}

int ControladorJuego::EstadioValido(int count) const {
    return count <= 0 ? 0 : std::clamp(EstadioIndex, 0, count - 1);
}

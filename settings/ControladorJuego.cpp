/*
 * Holds the match settings in one instance that outlives scene loads, so the values chosen before
 * a match are still there once its scene is up. A resumed match reads its settings rows from the
 * preferences into the same fields, has them bounded by AcotarAjustes, and then goes through the
 * same start method as a new one. The lookups at the end clamp once more, each against the list or
 * count it serves.
 */
#include "ControladorJuego.h"

#include <algorithm>

#include "ClavesGuardado.h"
#include "app/Services.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"

tg::Ref<ControladorJuego> ControladorJuego::instancia;

namespace {
constexpr int kEscenaUnJugador = 2;
constexpr int kEscenaLocal = 3;
constexpr int kEscenaMenu = 0;

// The entry at k, or the nearest end when k is outside the list: with 4 entries, 9 gives entry 3
// and -1 gives entry 0. The empty case has to return first, because std::clamp is undefined when
// its upper bound (-1 here) lies below its lower one.
template <class T>
T Clamped(const std::vector<T>& list, int k) {
    if (list.empty()) return T{};
    return list[size_t(std::clamp(k, 0, int(list.size()) - 1))];
}
}  // namespace

ControladorJuego::ControladorJuego() {
    Method("IniciarModoUnJugador", &ControladorJuego::IniciarModoUnJugador);
    Method("CargarModoUnjugador", &ControladorJuego::CargarModoUnjugador);
    Method("IniciarModoLocal", &ControladorJuego::IniciarModoLocal);
    Method("CargarModoLocal", &ControladorJuego::CargarModoLocal);
    Method("EntrenamientoSalir", &ControladorJuego::EntrenamientoSalir);
}

void ControladorJuego::Awake() {
    // The first instance to wake takes the shared reference; a later one finds it taken and
    // destroys its own object.
    if (!instancia) {
        instancia = tg::Ref<ControladorJuego>(this);
    } else if (instancia.get() != this) {
        Destroy(gameObject());
    }
    // Leaving a room of the online service happens here once the online mode exists.
    gameObject().SetSurviveSceneLoads(true);
    GolesParaGanar = 3;
}

void ControladorJuego::OnDestroy() {
    // Only the registered instance clears the reference, so a duplicate being destroyed leaves the
    // live one in place.
    if (instancia.get() == this) instancia.Reset();
}

void ControladorJuego::SetVariables() {
    tg::GameObject* canvas = Find("Canvas");
    if (!canvas) return;
    // The panels are taken by position, so the order of the first three children of "Canvas"
    // matters. Without a canvas the fields keep what they held.
    MenuPrincipalGO = canvas->child(0);
    LobbyGO = canvas->child(1);
    SalaGO = canvas->child(2);
}

void ControladorJuego::DesconectarServidor() {}

void ControladorJuego::IniciarModoUnJugador() {
    DesconectarServidor();
    LoadScene(kEscenaUnJugador);
}

void ControladorJuego::IniciarModoLocal() {
    DesconectarServidor();
    LoadScene(kEscenaLocal);
}

void ControladorJuego::CargarModoUnjugador() {
    // Set before the scene loads, and kept through the load because this object survives it.
    CargarPartida = true;
    const tg::PreferencesStore& p = tg::Services::Of(world()).prefs();
    EstadioIndex = p.GetInt(claves::kEstadioIndexUnJugador, 0);
    NombrePlayer1 = p.GetString(claves::kNombrePlayer1UnJugador, "Player 1");
    GolesParaGanar = p.GetInt(claves::kGolesParaGanarUnJugador, 3);
    NumeroBolas = p.GetInt(claves::kNumeroBolasUnJugador, 5);
    ColorP1 = p.GetInt(claves::kColorP1UnJugador, 0);
    ColorP2 = p.GetInt(claves::kColorP2UnJugador, 1);
    // Must come after the reads and before the scene starts: a stored 40 goals becomes 5, and 0
    // balls becomes 3.
    AcotarAjustes();
    IniciarModoUnJugador();
}

void ControladorJuego::CargarModoLocal() {
    CargarPartida = true;
    const tg::PreferencesStore& p = tg::Services::Of(world()).prefs();
    EstadioIndex = p.GetInt(claves::kEstadioIndexLocal, 0);
    NombrePlayer1 = p.GetString(claves::kNombrePlayer1Local, "Player 1");
    NombrePlayer2 = p.GetString(claves::kNombrePlayer2Local, "Player 2");
    GolesParaGanar = p.GetInt(claves::kGolesParaGanarLocal, 3);
    NumeroBolas = p.GetInt(claves::kNumeroBolasLocal, 5);
    ColorP1 = p.GetInt(claves::kColorP1Local, 0);
    ColorP2 = p.GetInt(claves::kColorP2Local, 1);
    AcotarAjustes();
    IniciarModoLocal();
}

void ControladorJuego::AcotarAjustes() {
    // A damaged or foreign record may hold anything: keep the settings within what the menu offers.
    GolesParaGanar = std::clamp(GolesParaGanar, 1, 5);
    NumeroBolas = std::clamp(NumeroBolas, 3, 7);
    // With no colours to choose from, the indices stay as read; Clamped then answers with a
    // default material.
    if (!ColoresList.empty()) {
        ColorP1 = std::clamp(ColorP1, 0, int(ColoresList.size()) - 1);
        ColorP2 = std::clamp(ColorP2, 0, int(ColoresList.size()) - 1);
    }
    if (!ImgEstadioList.empty()) EstadioIndex = std::clamp(EstadioIndex, 0, int(ImgEstadioList.size()) - 1);
}

void ControladorJuego::EntrenamientoSalir() {
    LoadScene(kEscenaMenu);
    // Surviving scene loads means the return to the menu would not remove this object, so it is
    // destroyed explicitly; OnDestroy then frees the shared reference.
    Destroy(gameObject());
}

tg::Material ControladorJuego::MaterialBola(int k) const { return Clamped(ColoresList, k); }
// AcotarAjustes bounds the colours by ColoresList alone, so an index into this second list needs
// its own clamp.
tg::Material ControladorJuego::MaterialTaco(int k) const { return Clamped(ColoresTacoList, k); }

int ControladorJuego::EstadioValido(int count) const {
    return count <= 0 ? 0 : std::clamp(EstadioIndex, 0, count - 1);
}

/*
 * Turns the menu's button calls into changes of the shared ControladorJuego and redraws the
 * widgets that show them. Awake finds or creates that controller, brings its settings into range
 * and copies three indices; Start then uses the pointers Awake filled in. A setting takes one
 * path: a stepper changes the controller's field, then a Mostrar or Marcar method writes it to the
 * widgets, many of them found by object name in shown and hidden panels alike. An offline match
 * goes through Sorteo, which draws the winner and schedules by name the method that starts the
 * mode. Missing widgets or a missing controller are tested for and skipped.
 */
#include "CtrlMenuPrincipal.h"

#include <algorithm>

#include "CuentaSorteo.h"
#include "IdiomaManager.h"
#include "Idiomas.h"
#include "VisionColor.h"
#include "ads/AdsManager.h"
#include "app/Services.h"
#include "audio/AudioSource.h"
#include "game/ControladorJuego.h"
#include "lobby/NetManager.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"
#include "settings/ClavesGuardado.h"
#include "settings/ClavesModoOnline.h"
#include "settings/OpcionesJuego.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

// Taken from CuentaSorteo rather than written here, so the wait for the scene follows that class's
// own figure.
constexpr double kEsperaSorteo = CuentaSorteo::kSegundos;  // seconds from the toss to the mode's scene
// Despite their names, this tint and the next also colour the level buttons in MarcarNivel, so a
// change here shows in both rows.
constexpr tg::Color kIdiomaNormal{0.12f, 0.19f, 0.27f, 0.95f};
constexpr tg::Color kIdiomaElegido{0.13f, 0.55f, 0.3f, 1.f};
constexpr tg::Color kBlancoRayada{0.96f, 0.96f, 0.94f, 1.f};  // the white of a striped ball

// An index kept inside a list of `count` entries (0 when the list is empty).
int DentroDe(int i, size_t count) {
    // The empty case has to be tested first: with count 0 the upper bound would be -1, below the
    // lower one, which std::clamp does not allow. With 5 entries, 7 becomes 4 and -2 becomes 0. A
    // result of 0 for an empty list is not a valid index, so callers that read an element check
    // for emptiness themselves.
    return count == 0 ? 0 : std::clamp(i, 0, int(count) - 1);
}

// The name typed into a name field; the default name when nothing but spaces was typed.
std::string NombreDe(const tg::InputField& campo, const char* porDefecto) {
    // Only the space character counts as blank, and a name with anything else in it is returned
    // untrimmed, so leading and trailing spaces are kept.
    const std::string& t = campo.text();
    return t.find_first_not_of(' ') == std::string::npos ? porDefecto : t;
}

}  // namespace

// Ties each name to its method so that it can be called by name. Sorteo depends on this for
// "InvokeIniciarModoLocal" and "InvokeModoUnJugador": renaming one of them here means changing the
// string passed there too. Methods that need an argument, such as SetIdioma, are not in the list.
CtrlMenuPrincipal::CtrlMenuPrincipal() {
    Method("ModoLocal", &CtrlMenuPrincipal::ModoLocal);
    Method("InvokeIniciarModoLocal", &CtrlMenuPrincipal::InvokeIniciarModoLocal);
    Method("ModoUnJugador", &CtrlMenuPrincipal::ModoUnJugador);
    Method("InvokeModoUnJugador", &CtrlMenuPrincipal::InvokeModoUnJugador);
    Method("CargarModoLocal", &CtrlMenuPrincipal::CargarModoLocal);
    Method("CargarModoUnJugador", &CtrlMenuPrincipal::CargarModoUnJugador);
    Method("CargarPartidaOnline", &CtrlMenuPrincipal::CargarPartidaOnline);
    Method("EntrarLobby", &CtrlMenuPrincipal::EntrarLobby);
    Method("CrearSala", &CtrlMenuPrincipal::CrearSala);
    Method("UnirsePorCodigo", &CtrlMenuPrincipal::UnirsePorCodigo);
    Method("CopiarCodigo", &CtrlMenuPrincipal::CopiarCodigo);
    Method("PartidaRapida", &CtrlMenuPrincipal::PartidaRapida);
    Method("CancelarPartidaRapida", &CtrlMenuPrincipal::CancelarPartidaRapida);
    Method("IniciarSala", &CtrlMenuPrincipal::IniciarSala);
    Method("SetNickName", &CtrlMenuPrincipal::SetNickName);
    Method("SalirLobby", &CtrlMenuPrincipal::SalirLobby);
    Method("SalirSala", &CtrlMenuPrincipal::SalirSala);
    Method("AbrirMenuModoLocal", &CtrlMenuPrincipal::AbrirMenuModoLocal);
    Method("AbrirMenuModoUnJugador", &CtrlMenuPrincipal::AbrirMenuModoUnJugador);
    Method("VolverMenuPrincipal", &CtrlMenuPrincipal::VolverMenuPrincipal);
    Method("SumarGolParaGanar", &CtrlMenuPrincipal::SumarGolParaGanar);
    Method("RestarGolParaGanar", &CtrlMenuPrincipal::RestarGolParaGanar);
    Method("SumarNumeroBolas", &CtrlMenuPrincipal::SumarNumeroBolas);
    Method("RestarNumeroBolas", &CtrlMenuPrincipal::RestarNumeroBolas);
    Method("ColorSiguienteP1", &CtrlMenuPrincipal::ColorSiguienteP1);
    Method("ColorAnteriorP1", &CtrlMenuPrincipal::ColorAnteriorP1);
    Method("ColorSiguienteP2", &CtrlMenuPrincipal::ColorSiguienteP2);
    Method("ColorAnteriorP2", &CtrlMenuPrincipal::ColorAnteriorP2);
    Method("EstadioSiguiente", &CtrlMenuPrincipal::EstadioSiguiente);
    Method("EstadioAnterior", &CtrlMenuPrincipal::EstadioAnterior);
    Method("NivelNormal", &CtrlMenuPrincipal::NivelNormal);
    Method("NivelDificil", &CtrlMenuPrincipal::NivelDificil);
    Method("NivelFacil", &CtrlMenuPrincipal::NivelFacil);
    Method("NivelExperto", &CtrlMenuPrincipal::NivelExperto);
    Method("SetIdiomaUI", &CtrlMenuPrincipal::SetIdiomaUI);
    Method("SonidoBoton", &CtrlMenuPrincipal::SonidoBoton);
    Method("AbrirPaginaWeb", &CtrlMenuPrincipal::AbrirPaginaWeb);
    Method("AbrirPoliticasDePrivacidad", &CtrlMenuPrincipal::AbrirPoliticasDePrivacidad);
    Method("AbrirFacebook", &CtrlMenuPrincipal::AbrirFacebook);
    Method("AbrirInstagram", &CtrlMenuPrincipal::AbrirInstagram);
    Method("AbrirTwitter", &CtrlMenuPrincipal::AbrirTwitter);
    Method("AbrirYoutube", &CtrlMenuPrincipal::AbrirYoutube);
    Method("AbrirTikTok", &CtrlMenuPrincipal::AbrirTikTok);
    Method("AbrirSteam", &CtrlMenuPrincipal::AbrirSteam);
}

void CtrlMenuPrincipal::Awake() {
    // 1. The persistent game controller: created once, kept by every later visit of the menu.
    if (!FindWithTag("GameController") && !ctrlJuegoGO.empty()) Instantiate(ctrlJuegoGO);
    // 2. The game controller and the lobby manager of the same object.
    if (tg::GameObject* gc = FindWithTag("GameController")) {
        // Looked up afresh after the possible creation above, so a controller kept from an earlier
        // visit and one just created are handled alike.
        ctrlJuego = gc->GetComponent<ControladorJuego>();
        netManager = gc->GetComponent<NetManager>();
    }
    // Leaving here keeps ctrlJuego null, and the later methods test for that, so the scene still
    // opens with its match actions doing nothing.
    if (!ctrlJuego) {
        Log("CtrlMenuPrincipal: no hay ControladorJuego");
        return;
    }
    // 3. The menu's three top panels.
    ctrlJuego->SetVariables();
    // The nickname the player gave last time.
    if (inputNickName && inputNickName->text().empty())
        inputNickName->SetText(tg::Services::Of(world()).prefs().GetString(NetManager::kClaveApodo));
    // 4. The lobby manager works on this menu's fields and lists.
    if (netManager) {
        // The lobby manager sits on the object that outlives this scene, so it has to be given the
        // new menu's widgets on each visit in place of those of the menu before.
        netManager->inputNombreSala = inputNombreSala;
        netManager->inputNickName = inputNickName;
        netManager->inputCodigoSala = inputCodigoSala;
        netManager->PanelSalasUI = PanelSalasUI;
        netManager->PanelJugadoresUI = PanelJugadoresUI;
    }

    // The settings come back from a match or a resumed record as they were: keep them in the menu's
    // ranges and start the menu's copies of the indices from them.
    ControladorJuego& c = *ctrlJuego;
    // For example, 9 goals become 5 and 0 balls become 3, the nearest ends of the steppers'
    // ranges.
    c.GolesParaGanar = std::clamp(c.GolesParaGanar, kGolesMin, kGolesMax);
    c.NumeroBolas = std::clamp(c.NumeroBolas, kBolasMin, kBolasMax);
    // The assignments run from right to left, so the menu's copy and the setting receive the same
    // clamped value. The steppers need that equality because they test only the copy for the ends
    // of the list. With 6 colours, a stored 8 becomes 5 in both.
    c.ColorP1 = ColorP1Index = DentroDe(c.ColorP1, c.ColoresList.size());
    c.ColorP2 = ColorP2Index = DentroDe(c.ColorP2, c.ColoresList.size());
    c.EstadioIndex = EstadioIndex = DentroDe(c.EstadioIndex, c.ImgEstadioList.size());
    // Has to follow the clamping, since the displays are written from the controller's values.
    ActualizarAjustesUI();
}

void CtrlMenuPrincipal::Start() {
    if (netManager) {
        netManager->ConectarServidor();
        netManager->MenuAbierto();
    }
    if (tg::GameObject* gc = FindWithTag("GameController"))
        if (auto* ads = gc->GetComponent<AdsManager>()) ads->DestroyAd();
    // Reset on entry, so a value left by the previous match does not carry over to the one started
    // next from this menu.
    if (ctrlJuego) ctrlJuego->CargarPartida = false;

    // A resume button is offered only while its mode has a saved record.
    const tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
    // The presence of one key stands for the whole record; its value is not read here.
    if (CargarModoLocalBtn) CargarModoLocalBtn->SetActive(prefs.HasKey(claves::kBolasP1Local));
    if (CargarModoUnJugadorBtn)
        CargarModoUnJugadorBtn->SetActive(prefs.HasKey(claves::kBolasHumanoUnJugador));
    // Marks only the flag and the language buttons. The language managers of the panels are run by
    // SetIdiomaUI, not from here.
    MarcarIdioma(IdiomaDePaneles(world()));
}

// ------------------------------------------------------------------ modes

void CtrlMenuPrincipal::Sorteo(tg::ObjectRef& panel, const std::string& segundo, const char* metodo) {
    // A toss is one-way: once one runs, nothing starts another.
    if (!ctrlJuego || IsInvoking()) return;
    // The panel closes only once the guard above has let the toss through, so a refused press
    // leaves the screen as it was.
    if (panel) panel->SetActive(false);
    const int ganador = world().random().Range(1, 3);
    // Kept on the controller, which outlives the menu, so the result is still there when the match
    // is started after the wait.
    ctrlJuego->PlayerGanador = ganador;
    const std::string primero = ctrlJuego->NombrePlayer1;
    // Only a draw of 1 makes player 1 the winner; otherwise the second side wins. In single-player
    // mode with the default name, a draw of 2 puts "Player IA" on the winner's label and "Player
    // 1" on the loser's.
    if (PlayerGanador) PlayerGanador->SetText(ganador == 1 ? primero : segundo);
    if (PlayerPerdedor) PlayerPerdedor->SetText(ganador == 1 ? segundo : primero);
    if (MonedaGO) MonedaGO->SetActive(true);
    // The pending call is also the lock: IsInvoking, tested at the top, holds until it has run, so
    // a second press during the wait cannot draw again or schedule a second start. The name passed
    // must be one registered in the constructor.
    Invoke(metodo, kEsperaSorteo);
}

void CtrlMenuPrincipal::ModoLocal() {
    // The controller is tested here as well as in Sorteo because player 2's name is read from it
    // before Sorteo runs. ModoUnJugador passes a constant name and leaves the test to Sorteo.
    if (ctrlJuego) Sorteo(MenuModoLocal, ctrlJuego->NombrePlayer2, "InvokeIniciarModoLocal");
}

void CtrlMenuPrincipal::InvokeIniciarModoLocal() {
    if (ctrlJuego) ctrlJuego->IniciarModoLocal();
}

void CtrlMenuPrincipal::ModoUnJugador() {
    Sorteo(MenuModoUnJugador, kNombreIA, "InvokeModoUnJugador");
}

void CtrlMenuPrincipal::InvokeModoUnJugador() {
    if (ctrlJuego) ctrlJuego->IniciarModoUnJugador();
}

// A resumed match has no toss: this method and the two other Cargar methods below call the
// controller at once, with no coin and no wait.
void CtrlMenuPrincipal::CargarModoLocal() {
    if (ctrlJuego) ctrlJuego->CargarModoLocal();
}

void CtrlMenuPrincipal::CargarModoUnJugador() {
    if (ctrlJuego) ctrlJuego->CargarModoUnjugador();
}

void CtrlMenuPrincipal::CargarPartidaOnline() {
    if (ctrlJuego) ctrlJuego->IniciarPartidoGuardado();
}

// ------------------------------------------------------------------ online

void CtrlMenuPrincipal::EntrarLobby() {
    // Like the other forwards to the lobby manager below, this does nothing when the
    // game-controller object carries no NetManager.
    if (netManager) netManager->EntrarLobby();
}

void CtrlMenuPrincipal::CrearSala() {
    if (netManager) netManager->CrearSala();
}

void CtrlMenuPrincipal::UnirsePorCodigo() {
    if (netManager) netManager->UnirsePorCodigo();
}

void CtrlMenuPrincipal::CopiarCodigo() {
    if (netManager) netManager->CopiarCodigo();
}

void CtrlMenuPrincipal::PartidaRapida() {
    if (netManager) netManager->PartidaRapida();
}

void CtrlMenuPrincipal::CancelarPartidaRapida() {
    if (netManager) netManager->CancelarPartidaRapida();
}

void CtrlMenuPrincipal::IniciarSala() {
    // Starting the room's match goes to the game controller, not to the lobby manager as most of
    // the online buttons do; SalirLobby takes the same route.
    if (ctrlJuego) ctrlJuego->IniciarPartido();
}

void CtrlMenuPrincipal::SetNickName() {
    if (netManager) netManager->SetNickName();
}

void CtrlMenuPrincipal::SalirLobby() {
    if (ctrlJuego) ctrlJuego->SalirLobby();
}

void CtrlMenuPrincipal::SalirSala() {
    if (netManager) netManager->SalirSala();
}

void CtrlMenuPrincipal::MostrarBotonesSala(bool mostrar) {
    if (IniciarBtn) IniciarBtn->SetActive(mostrar);
    // Like the other resume buttons, offered only while there is a saved online match.
    const bool guardada = tg::Services::Of(world()).prefs().HasKey(claves::kPlayerGanadorOnline);
    // Both conditions count: hiding the room buttons hides this one even when a saved match
    // exists.
    if (CargarSalaBtn) CargarSalaBtn->SetActive(mostrar && guardada);
    // Alone, the start button takes the middle; beside the resume button, the left of it.
    if (auto* rt = IniciarBtn ? IniciarBtn->GetComponent<tg::RectTransform>() : nullptr) {
        // With a button 200 wide, x is -100 - 10 = -110, so with a centred pivot its right edge
        // ends 10 units left of the middle. CargarSalaBtn is tested too, so a scene without a
        // resume button keeps the start button in the middle.
        const float x = (CargarSalaBtn && guardada) ? -rt->sizeDelta().x * 0.5f - 10.f : 0.f;
        // Only x is replaced; the height set in the scene is kept.
        rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
    }
}

void CtrlMenuPrincipal::MostrarSorteoOnline() {
    if (PanelJugadoresUI)
        if (tg::GameObject* panel = PanelJugadoresUI->parent()) panel->SetActive(false);
    // The step before this one hides the parent of the list container, not the container itself,
    // so whatever else that panel holds goes too. OcultarSorteoOnline shows the same two objects
    // again.
    if (InfoSala) InfoSala->SetActive(false);
    // The names come with the winner, a moment later.
    if (PlayerGanador) PlayerGanador->SetText("");
    // Emptied so that the names of an earlier toss do not stand beside the coin until
    // MostrarGanadorSorteo fills both labels.
    if (PlayerPerdedor) PlayerPerdedor->SetText("");
    if (MonedaGO) MonedaGO->SetActive(true);
    // The active caption also marks the toss as an online one: OcultarSorteoOnline does nothing
    // unless it finds it active. Sorteo never turns it on.
    if (SorteoText) SorteoText->SetActive(true);
}

// Only fills the labels. The result is decided by the caller, and the controller's PlayerGanador
// is not changed here.
void CtrlMenuPrincipal::MostrarGanadorSorteo(const std::string& ganador, const std::string& perdedor) {
    if (PlayerGanador) PlayerGanador->SetText(ganador);
    if (PlayerPerdedor) PlayerPerdedor->SetText(perdedor);
}

void CtrlMenuPrincipal::OcultarSorteoOnline() {
    // Only an online toss, which shows its caption: an offline one runs to its mode's scene.
    if (!SorteoText || !SorteoText->activeSelf()) return;
    // With the caption off, a second call returns at the test above and cannot bring the room
    // panel back again.
    SorteoText->SetActive(false);
    if (MonedaGO) MonedaGO->SetActive(false);
    if (PanelJugadoresUI)
        if (tg::GameObject* panel = PanelJugadoresUI->parent()) panel->SetActive(true);
    if (InfoSala) InfoSala->SetActive(true);
}

void CtrlMenuPrincipal::ActualizarColorP2() {
    if (!ctrlJuego) return;
    // The controller's value was changed from outside the menu's steppers, so the copy has to
    // catch up. If the copy stayed at 1 while the setting was 4, the next step would give 2 and 5,
    // and the end test would look at the wrong one.
    ColorP2Index = ctrlJuego->ColorP2;
    MostrarColores();
}

// ------------------------------------------------------------------ panels

void CtrlMenuPrincipal::AbrirMenuModoLocal() {
    if (MenuPrincipal) MenuPrincipal->SetActive(false);
    if (MenuModoLocal) MenuModoLocal->SetActive(true);
    // Player 1's name has a field in both set-up panels, and typing in one does not fill the
    // other. Refreshing on opening brings the current name across.
    ActualizarAjustesUI();
}

void CtrlMenuPrincipal::AbrirMenuModoUnJugador() {
    if (MenuPrincipal) MenuPrincipal->SetActive(false);
    if (MenuModoUnJugador) MenuModoUnJugador->SetActive(true);
    ActualizarAjustesUI();
}

// Closes both set-up panels, whichever was open. Nothing is undone: changed settings are already
// in the controller and stay there.
void CtrlMenuPrincipal::VolverMenuPrincipal() {
    if (MenuModoLocal) MenuModoLocal->SetActive(false);
    if (MenuModoUnJugador) MenuModoUnJugador->SetActive(false);
    if (MenuPrincipal) MenuPrincipal->SetActive(true);
}

// ------------------------------------------------------------------ settings

void CtrlMenuPrincipal::SetNombrePlayer1(const tg::InputField& nombre) {
    // The default text has to match the one in ActualizarAjustesUI, which compares against it to
    // decide whether the field is shown empty.
    if (ctrlJuego) ctrlJuego->NombrePlayer1 = NombreDe(nombre, "Player 1");
}

void CtrlMenuPrincipal::SetNombrePlayer2(const tg::InputField& nombre) {
    if (ctrlJuego) ctrlJuego->NombrePlayer2 = NombreDe(nombre, "Player 2");
}

void CtrlMenuPrincipal::SumarGolParaGanar() {
    if (!ctrlJuego) return;
    // At the limit the value stays put: min(5 + 1, 5) is 5, and the same number is simply written
    // again.
    ctrlJuego->GolesParaGanar = std::min(ctrlJuego->GolesParaGanar + 1, kGolesMax);
    // The object name says Local, but MostrarTexto writes to the displays of that name in the
    // single-player and room panels as well, where they exist.
    MostrarTexto("GolesParaGanarLocalUI", std::to_string(ctrlJuego->GolesParaGanar));
}

void CtrlMenuPrincipal::RestarGolParaGanar() {
    if (!ctrlJuego) return;
    ctrlJuego->GolesParaGanar = std::max(ctrlJuego->GolesParaGanar - 1, kGolesMin);
    MostrarTexto("GolesParaGanarLocalUI", std::to_string(ctrlJuego->GolesParaGanar));
}

void CtrlMenuPrincipal::SumarNumeroBolas() {
    if (!ctrlJuego) return;
    ctrlJuego->NumeroBolas = std::min(ctrlJuego->NumeroBolas + 1, kBolasMax);
    MostrarTexto("NumeroBolasUI", std::to_string(ctrlJuego->NumeroBolas));
}

void CtrlMenuPrincipal::RestarNumeroBolas() {
    if (!ctrlJuego) return;
    // The lower end works the same way: max(3 - 1, 3) is 3.
    ctrlJuego->NumeroBolas = std::max(ctrlJuego->NumeroBolas - 1, kBolasMin);
    MostrarTexto("NumeroBolasUI", std::to_string(ctrlJuego->NumeroBolas));
}

// The colour and stadium steps: the setting and the menu's copy move together; the copy's end tests
// hold them at the list's last index and at 0 (no wrap-around).
void CtrlMenuPrincipal::ColorSiguienteP1() {
    if (!ctrlJuego) return;
    const int antes = ColorP1Index;
    ctrlJuego->ColorP1 += 1;
    ColorP1Index += 1;
    // With 6 colours and both values at 5, the step makes them 6, the test 6 >= 6 holds and both
    // go back to 5. With an empty list the test holds on any step from 0, so the index does not
    // move.
    if (ColorP1Index >= int(ctrlJuego->ColoresList.size())) ctrlJuego->ColorP1 = ColorP1Index = antes;
    MostrarColores();
}

void CtrlMenuPrincipal::ColorAnteriorP1() {
    if (!ctrlJuego) return;
    ctrlJuego->ColorP1 -= 1;
    ColorP1Index -= 1;
    // From 0 the step gives -1 and both return to 0.
    if (ColorP1Index < 0) ctrlJuego->ColorP1 = ColorP1Index = 0;
    MostrarColores();
}

void CtrlMenuPrincipal::ColorSiguienteP2() {
    if (!ctrlJuego) return;
    const int antes = ColorP2Index;
    ctrlJuego->ColorP2 += 1;
    ColorP2Index += 1;
    // The limit is applied before the colour is sent below, so the lobby manager is given the
    // corrected index and not the one past the end.
    if (ColorP2Index >= int(ctrlJuego->ColoresList.size())) ctrlJuego->ColorP2 = ColorP2Index = antes;
    MostrarColores();
    // In a room the other member's game controller takes it too.
    if (netManager) netManager->SetColorPlayer2(ctrlJuego->ColorP2);
}

void CtrlMenuPrincipal::ColorAnteriorP2() {
    if (!ctrlJuego) return;
    ctrlJuego->ColorP2 -= 1;
    ColorP2Index -= 1;
    if (ColorP2Index < 0) ctrlJuego->ColorP2 = ColorP2Index = 0;
    MostrarColores();
    // Sent on each press, also when the index stayed at 0.
    if (netManager) netManager->SetColorPlayer2(ctrlJuego->ColorP2);
}

void CtrlMenuPrincipal::EstadioSiguiente() {
    if (!ctrlJuego) return;
    const int antes = EstadioIndex;
    ctrlJuego->EstadioIndex += 1;
    EstadioIndex += 1;
    if (EstadioIndex >= int(ctrlJuego->ImgEstadioList.size())) ctrlJuego->EstadioIndex = EstadioIndex = antes;
    // Unlike player 2's colour, the stadium is not passed to the lobby manager here.
    MostrarEstadio();
}

void CtrlMenuPrincipal::EstadioAnterior() {
    if (!ctrlJuego) return;
    ctrlJuego->EstadioIndex -= 1;
    EstadioIndex -= 1;
    if (EstadioIndex < 0) ctrlJuego->EstadioIndex = EstadioIndex = 0;
    MostrarEstadio();
}

// ------------------------------------------------------------------ displays

std::vector<tg::GameObject*> CtrlMenuPrincipal::Displays(const char* nombre) const {
    // The display on screen, and its twins in the set-up panels and the room panel that are hidden.
    std::vector<tg::GameObject*> out;
    // The pointers are not owned. The callers fetch the list anew for each redraw, use it at once
    // and do not keep it.
    if (tg::GameObject* o = Find(nombre)) out.push_back(o);
    // The room panel belongs to the controller. Without a controller this is an empty reference,
    // which the loop skips.
    const tg::ObjectRef sala = ctrlJuego ? ctrlJuego->SalaGO : tg::ObjectRef();
    // The object already found by Find can lie inside one of these panels, so a result already in
    // the list is not added twice. One object at most comes from each panel, which limits the list
    // to four.
    for (const tg::ObjectRef* panel : {&MenuModoLocal, &MenuModoUnJugador, &sala})
        if (*panel)
            if (tg::GameObject* o = (*panel)->FindDescendant(nombre);
                o && std::find(out.begin(), out.end(), o) == out.end())
                out.push_back(o);
    return out;
}

// Objects of that name without a Text component are passed over.
void CtrlMenuPrincipal::MostrarTexto(const char* nombre, const std::string& texto) {
    for (tg::GameObject* o : Displays(nombre))
        if (auto* t = o->GetComponent<tg::Text>()) t->SetText(texto);
}

void CtrlMenuPrincipal::MostrarColores() {
    if (!ctrlJuego) return;
    const ControladorJuego& c = *ctrlJuego;
    // A swatch is the colour's picture tinted with the colour of its ball material. Player 2's balls are
    // striped in the match when both players share a colour (a white ball with a band in the colour),
    // and so is player 2's swatch then.
    auto pintar = [&](const char* nombre, int color, bool rayada) {
        // The pictures are a separate list from the colours and may differ in length, so the index
        // is clamped to this list's own size; with no pictures at all, a plain ball is used.
        const std::string sprite = c.ColoresSprites.empty()
                                       ? std::string("ball_solid")
                                       : c.ColoresSprites[size_t(DentroDe(color, c.ColoresSprites.size()))];
        const tg::Color tinte = c.MaterialBola(color).color;
        // The child's name is built from the display's: "ColorBolasP2" looks for
        // "ColorBolasP2Banda". The scene's objects must keep this pattern, and the Aviso names
        // below follow it too.
        const std::string banda = std::string(nombre) + "Banda";
        for (tg::GameObject* o : Displays(nombre)) {
            if (auto* img = o->GetComponent<tg::Image>()) {
                img->SetPicture(sprite);
                // A striped swatch swaps the roles: the ball turns white and the band takes the
                // colour. A solid one carries the colour itself and has its band hidden.
                img->SetColor(rayada ? kBlancoRayada : tinte);
            }
            if (tg::GameObject* b = o->FindChild(banda)) {
                b->SetActive(rayada);
                if (auto* img = b->GetComponent<tg::Image>()) img->SetColor(tinte);
            }
        }
    };
    // The colour-blind mode marks the sides apart: player 1's swatch with a ring, player 2's striped, and
    // both with a warning when their colours look alike to a common colour-vision deficiency.
    const bool daltonico = OpcionesJuego::Leer(tg::Services::Of(world()).prefs()).modoDaltonico;
    pintar("ColorBolasP1", c.ColorP1, false);
    // With colours 2 and 2 this swatch is striped; with 2 and 3 it is striped only in colour-blind
    // mode. Player 1's is always solid, so stripes alone tell the two apart.
    pintar("ColorBolasP2", c.ColorP2, c.ColorP1 == c.ColorP2 || daltonico);
    const tg::Color tinte1 = c.MaterialBola(c.ColorP1).color;
    for (tg::GameObject* o : Displays("ColorBolasP1"))
        if (tg::GameObject* anillo = o->FindChild("ColorBolasP1Anillo")) {
            // Set on every redraw, so the ring also goes away once the mode is off. Its centre is
            // tinted below so that player 1's colour still shows inside it.
            anillo->SetActive(daltonico);
            if (tg::GameObject* centro = anillo->FindChild("ColorBolasP1AnilloCentro"))
                if (auto* img = centro->GetComponent<tg::Image>()) img->SetColor(tinte1);
        }
    // Equal colours raise no warning: the stripes already separate them, and the warning is for
    // different colours that look alike.
    const bool confundibles =
        daltonico && c.ColorP1 != c.ColorP2 && ColoresConfundibles(tinte1, c.MaterialBola(c.ColorP2).color);
    // Written for true and false alike, so a warning shown for an earlier pair disappears when
    // either colour changes.
    for (const char* nombre : {"ColorBolasP1", "ColorBolasP2"}) {
        const std::string aviso = std::string(nombre) + "Aviso";
        for (tg::GameObject* o : Displays(nombre))
            if (tg::GameObject* a = o->FindChild(aviso)) a->SetActive(confundibles);
    }
}

void CtrlMenuPrincipal::MostrarEstadio() {
    // The empty list must be turned away here, because DentroDe would return 0 and the element
    // read below would not exist.
    if (!ctrlJuego || ctrlJuego->ImgEstadioList.empty()) return;
    const std::string& foto =
        ctrlJuego
            ->ImgEstadioList[size_t(DentroDe(ctrlJuego->EstadioIndex, ctrlJuego->ImgEstadioList.size()))];
    for (tg::GameObject* o : Displays("ImagenEstadio"))
        if (auto* img = o->GetComponent<tg::Image>()) img->SetPicture(foto);
}

void CtrlMenuPrincipal::ActualizarAjustesUI() {
    // What follows reads the controller and not the menu's copies, so it shows the values the
    // match will use.
    if (!ctrlJuego) return;
    const ControladorJuego& c = *ctrlJuego;
    MostrarTexto("GolesParaGanarLocalUI", std::to_string(c.GolesParaGanar));
    MostrarTexto("NumeroBolasUI", std::to_string(c.NumeroBolas));
    MostrarColores();
    MostrarEstadio();
    MarcarNivel();
    // A default name shows as the field's placeholder, so the player can type straight away.
    auto nombre = [](const tg::Ref<tg::InputField>& campo, const std::string& n, const char* porDefecto) {
        // Filled without notifying, so that a refresh is not taken for the player typing. "Player
        // 1" gives an empty field; another name appears as it is.
        if (campo) campo->SetTextWithoutNotify(n == porDefecto ? std::string() : n);
    };
    nombre(NombreP1Local, c.NombrePlayer1, "Player 1");
    nombre(NombreP2Local, c.NombrePlayer2, "Player 2");
    // This panel has no field for a second name, since the opponent there is called kNombreIA.
    nombre(NombreP1UnJugador, c.NombrePlayer1, "Player 1");
}

// ------------------------------------------------------------------ language

void CtrlMenuPrincipal::SetIdioma(const std::string& i) {
    // Stored before the refresh, because SetIdiomaUI receives no language and asks IdiomaDePaneles
    // for it.
    tg::Services::Of(world()).prefs().SetString("Idioma", i);
    SetIdiomaUI();
}

void CtrlMenuPrincipal::SetIdiomaUI() {
    const int indice = IdiomaDePaneles(world());
    // The language is chosen once as a pointer to a member function, which the loop then calls on
    // each manager; empty references are skipped.
    const IdiomaManager::MetodoIdioma metodo = IdiomaManager::Metodo(indice);
    for (const tg::Ref<IdiomaManager>& m : idiomaManagersList)
        if (IdiomaManager* p = m.get()) (p->*metodo)();
    MarcarIdioma(indice);
}

void CtrlMenuPrincipal::NivelNormal() {
    if (ctrlJuego) ctrlJuego->Nivel = NivelUnJugador::Normal;
    // Runs even without a controller; MarcarNivel then lights the first button.
    MarcarNivel();
}
void CtrlMenuPrincipal::NivelDificil() {
    if (ctrlJuego) ctrlJuego->Nivel = NivelUnJugador::Dificil;
    MarcarNivel();
}
void CtrlMenuPrincipal::NivelFacil() {
    if (ctrlJuego) ctrlJuego->Nivel = NivelUnJugador::Facil;
    MarcarNivel();
}
void CtrlMenuPrincipal::NivelExperto() {
    if (ctrlJuego) ctrlJuego->Nivel = NivelUnJugador::Experto;
    MarcarNivel();
}

void CtrlMenuPrincipal::MarcarNivel() {
    const int elegido = ctrlJuego ? int(ctrlJuego->Nivel) : 0;
    // The level's numeric value is the button's position, so the two orders must agree. All
    // buttons are repainted, which also puts out the one lit before.
    for (size_t i = 0; i < BotonesNivel.size(); ++i)
        if (tg::Image* b = BotonesNivel[i].get())
            b->SetColor(int(i) == elegido ? kIdiomaElegido : kIdiomaNormal);
}

void CtrlMenuPrincipal::MarcarIdioma(int indice) {
    // An index outside the table, such as -1, falls back to the first language. This protects the
    // table read below and keeps one button lit.
    if (indice < 0 || indice >= kNumeroIdiomas) indice = 0;
    if (BanderaIdioma)
        BanderaIdioma->SetPicture(std::string("flag_") + kIdiomasInterfaz[size_t(indice)].codigo);
    for (size_t i = 0; i < BotonesIdioma.size(); ++i)
        if (tg::Image* b = BotonesIdioma[i].get())
            b->SetColor(int(i) == indice ? kIdiomaElegido : kIdiomaNormal);
}

// ------------------------------------------------------------------ sound and links

void CtrlMenuPrincipal::SonidoBoton() {
    // The sound comes from the source on the persistent object, so the click does not depend on an
    // object of the menu scene.
    if (tg::GameObject* gc = FindWithTag("GameController"))
        if (auto* audio = gc->GetComponent<tg::AudioSource>()) audio->PlayOneShot(BotonEfect);
}

void CtrlMenuPrincipal::Abrir(const std::string& direccion) {
    // An empty address is ignored, so a button whose link is not set does nothing.
    if (!direccion.empty()) tg::Services::Of(world()).OpenLink(direccion);
}

void CtrlMenuPrincipal::AbrirPaginaWeb() {
    Abrir(PaginaWeb);
}
void CtrlMenuPrincipal::AbrirPoliticasDePrivacidad() {
    Abrir(PoliticasDePrivacidad);
}
void CtrlMenuPrincipal::AbrirFacebook() {
    Abrir(Facebook);
}
void CtrlMenuPrincipal::AbrirInstagram() {
    Abrir(Instagram);
}
void CtrlMenuPrincipal::AbrirTwitter() {
    Abrir(Twitter);
}
void CtrlMenuPrincipal::AbrirYoutube() {
    Abrir(Youtube);
}
void CtrlMenuPrincipal::AbrirTikTok() {
    Abrir(TikTok);
}
void CtrlMenuPrincipal::AbrirSteam() {
    Abrir(Steam);
}

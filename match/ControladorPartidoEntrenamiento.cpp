/*
 * Runs a two-player table match from set-up to final board. Awake finds the players and creates or
 * restores their balls, Start picks the active player, and ComenzarPartido makes the balls solid
 * and opens play, either after the last placement in SoltarBola or by a delayed call for a saved
 * match. From then on PasarTurno and ConservarTurno hand the table to a player through
 * PrepararTiro, and Declarar closes the match. BolasPosicionadas separates placement from play,
 * while terminado_, once set, keeps signs, pause menu and ball placement shut. Most widget
 * references may be empty, but both players are needed for nearly every step.
 */
#include "ControladorPartidoEntrenamiento.h"

#include <nlohmann/json.hpp>

#include "BolaEntrenamiento.h"
#include "Colocacion.h"
#include "Marcador.h"
#include "PlayerCtrlEntrenamiento.h"
#include "ads/AdsManager.h"
#include "app/Services.h"
#include "audio/AudioSource.h"
#include "physics/Body.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "prefs/PreferencesStore.h"
#include "prefs/Settings.h"
#include "render/MeshRenderer.h"
#include "runtime/World.h"
#include "settings/ClavesGuardado.h"
#include "settings/ControladorJuego.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using marcador::ColorearMarcadores;
using marcador::Mostrar;

}  // namespace

ControladorPartidoEntrenamiento::ControladorPartidoEntrenamiento() {
    // Delayed calls here go by name: the strings given to Invoke and IsInvoking must match the
    // ones registered in this list, so renaming a method means changing both places.
    Method("destruirBloqueo", &ControladorPartidoEntrenamiento::destruirBloqueo);
    Method("InvokeComenzarPartido", &ControladorPartidoEntrenamiento::InvokeComenzarPartido);
    Method("SoltarBola", &ControladorPartidoEntrenamiento::SoltarBola);
    Method("CambiarCamara", &ControladorPartidoEntrenamiento::CambiarCamara);
    Method("Pausa", &ControladorPartidoEntrenamiento::Pausa);
    Method("AbrirGooglePlay", &ControladorPartidoEntrenamiento::AbrirGooglePlay);
    Method("SalirDeModoLocal", &ControladorPartidoEntrenamiento::SalirDeModoLocal);
    Method("PasarTurno", &ControladorPartidoEntrenamiento::PasarTurno);
    Method("InputGirarPaloIzqOn", &ControladorPartidoEntrenamiento::InputGirarPaloIzqOn);
    Method("InputGirarPaloIzqOff", &ControladorPartidoEntrenamiento::InputGirarPaloIzqOff);
    Method("InputGirarPaloDrchOn", &ControladorPartidoEntrenamiento::InputGirarPaloDrchOn);
    Method("InputGirarPaloDrchOff", &ControladorPartidoEntrenamiento::InputGirarPaloDrchOff);
}

void ControladorPartidoEntrenamiento::Awake() {
    // The callback holds a Ref instead of the bare this pointer and tests it on each dump, so an
    // empty reference adds nothing to the section.
    world().SetDumpSection("match", [self = tg::Ref<ControladorPartidoEntrenamiento>(this)](nlohmann::json& out) {
        if (self) self->DumpMatch(out);
    });

    // 1-2. The game controller and the two players.
    if (tg::GameObject* gc = FindWithTag("GameController")) CtrlJuego = gc->GetComponent<ControladorJuego>();
    if (player1) player1->NombrePlayer = CtrlJuego ? CtrlJuego->NombrePlayer1 : "Player1";
    if (player2) player2->NombrePlayer = CtrlJuego ? CtrlJuego->NombrePlayer2 : "Player2";
    if (tg::GameObject* p1 = Find("Player1")) player1 = p1->GetComponent<PlayerCtrlEntrenamiento>();
    if (tg::GameObject* p2 = Find("Player2")) player2 = p2->GetComponent<PlayerCtrlEntrenamiento>();
    // Without both players no ball is created and the delayed removal of the blocker is not
    // scheduled. Start and the turn methods repeat this test for the same reason.
    if (!player1 || !player2) {
        Log("ControladorPartido: Player1 o Player2 no encontrado");
        return;
    }

    if (CtrlJuego) {
        // 3. From the match settings (or the saved local match).
        const int estadio = CtrlJuego->EstadioValido(int(EstadiosList.size()));
        // One pass both shows the chosen stadium and hides the others, whatever the scene had
        // active before.
        for (size_t i = 0; i < EstadiosList.size(); ++i) Mostrar(EstadiosList[i], int(i) == estadio);
        GolesParaGanar = CtrlJuego->GolesParaGanar;
        // With equal colours the two sets could not be told apart, so the second player's balls
        // get the striped texture. The first player's stay plain in either case.
        const bool rayada = CtrlJuego->ColorP1 == CtrlJuego->ColorP2;
        if (!CtrlJuego->CargarPartida) {
            const tg::Material m1 = CtrlJuego->MaterialBola(CtrlJuego->ColorP1);
            const tg::Material m2 = CtrlJuego->MaterialBola(CtrlJuego->ColorP2);
            // A negative setting counts as zero. With n = 5 the loop runs ten times: 0 to 4 go to
            // player1 and 5 to 9 to player2.
            const int n = std::max(0, CtrlJuego->NumeroBolas);
            for (int i = 0; i < 2 * n; ++i) {
                if (i < n)
                    CrearBola(*player1, &m1, false, nullptr);
                else
                    CrearBola(*player2, &m2, rayada, nullptr);
            }
        } else {
            // Restored balls come back at their saved spots and already placed, so they skip the
            // waiting row and the dragging.
            RestaurarBolas(*player1, claves::kBolasP1Local, claves::kPrefijoBolaP1Local, CtrlJuego->ColorP1, false);
            RestaurarBolas(*player2, claves::kBolasP2Local, claves::kPrefijoBolaP2Local, CtrlJuego->ColorP2, rayada);
            // A saved ball on the centre spot would sit on the football at the kick-off.
            colocacion::ApartarBolasDelCentro(world(), Find("BolasEnMesa"),
                                              [](tg::GameObject& b, tg::Vec3 libre) {
                                                  // PosInicial has to move along with the ball,
                                                  // because SaqueDelMedio sends each ball back to it;
                                                  // otherwise the next kick-off would put the ball on
                                                  // the centre spot again.
                                                  if (auto* bola = b.GetComponent<BolaEntrenamiento>())
                                                      bola->PosInicial = libre;
                                              });
            // These flags are set by hand since no restored ball passes through SoltarBola.
            // BolasPosicionadas stays false until ComenzarPartido runs.
            player1->PlayerBolasPosicionadas = true;
            player2->PlayerBolasPosicionadas = true;
        }
        if (TacoRenderer) TacoRenderer->SetMaterial(CtrlJuego->MaterialTaco(CtrlJuego->ColorP1));
        // 5. Flags in the players' colours.
        for (const char* flag : {"BanderaP1", "Bandera2P1", "BanderaP2", "Bandera2P2"}) {
            tg::GameObject* f = Find(flag);
            tg::MeshRenderer* r = f ? f->GetComponentInChildren<tg::MeshRenderer>() : nullptr;
            if (!r) continue;
            const bool p1 = std::string_view(flag).ends_with("P1");
            // The flag keeps its own material and takes just the colour from the player's ball
            // material, so its other properties survive.
            tg::Material m = r->material();
            m.color = CtrlJuego->MaterialBola(p1 ? CtrlJuego->ColorP1 : CtrlJuego->ColorP2).color;
            r->SetMaterial(m);
        }
        // Then an interstitial over the match start, and the banner.
        if (auto* ads = CtrlJuego->gameObject().GetComponent<AdsManager>()) {
            ads->ShowInterstitialAd();
            ads->LoadAd();
        }
    } else {
        // 4. The scene opened on its own: the first stadium and 5 + 5 plain balls.
        for (size_t i = 0; i < EstadiosList.size(); ++i) Mostrar(EstadiosList[i], i == 0);
        // No material is passed, so the balls keep the look of the prefab, and GolesParaGanar
        // keeps the value it already had.
        for (int i = 0; i < 10; ++i) CrearBola(i < 5 ? *player1 : *player2, nullptr, false, nullptr);
    }
    // 6. The screen blocker covers the table while it is set up.
    Invoke("destruirBloqueo", 4.0);
}

// Creates one ball for the owner. A null material keeps the prefab's own, and a null restoredAt
// means a new ball, which waits beside the pitch. player1 must already be set, because the side of
// the row is found by comparing the owner with it.
void ControladorPartidoEntrenamiento::CrearBola(PlayerCtrlEntrenamiento& owner, const tg::Material* material,
                                               bool rayada, const tg::Vec3* restoredAt) {
    tg::GameObject* mesa = Find("BolasEnMesa");
    tg::GameObject* ball = Instantiate(BolaPrefab, mesa);
    if (!ball) return;
    auto* bola = ball->GetComponent<BolaEntrenamiento>();
    // The owner is stored on the ball itself; DumpMatch later reads it from there to tell whose
    // ball it is.
    if (bola) bola->playerCtrl = &owner;
    if (auto* r = ball->GetComponentInChildren<tg::MeshRenderer>(true)) {
        // The change is made on a local material and then handed to this ball's renderer, so the
        // caller's material, used for the whole set, stays as it was.
        tg::Material m = material ? *material : r->material();
        if (rayada) m.mainTexture = BolaRayada;
        if (material || rayada) r->SetMaterial(m);
    }
    if (restoredAt) {
        ball->SetLocalPosition(*restoredAt);
        if (bola) {
            // The saved spot is applied as a local position, but SaqueDelMedio restores world
            // positions, so PosInicial is read back from the object after the move.
            bola->PosInicial = ball->position();
            bola->Posicionada = true;
            bola->SetEnabled(true);  // a restored ball is a placed ball: its spin logic runs
        }
    } else {
        // New balls wait in a row beside their owner's end of the pitch until they are dragged in.
        const bool uno = &owner == player1.get();
        // The counter is taken before it grows, so each ball gets its own slot. Player1's first
        // three stand at x = -1.2, -1.62 and -2.04, and player2's mirror them on the positive
        // side.
        const int n = esperando_[uno ? 0 : 1]++;
        ball->SetLocalPosition({(uno ? -1.f : 1.f) * (1.2f + 0.42f * float(n)), 0.f, -3.05f});
    }
}

// Reads a side's saved balls and creates them as placed. CtrlJuego must be set, since it is used
// unchecked; Awake calls this only inside its CtrlJuego branch.
void ControladorPartidoEntrenamiento::RestaurarBolas(PlayerCtrlEntrenamiento& owner, const char* countKey,
                                                    const char* prefix, int color, bool rayada) {
    const tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
    // A damaged record can hold any count: never more balls than a match can have.
    constexpr int kMaxBolas = 7;
    // A stored 12 becomes 7 and a stored -2 becomes 0. A missing key gives no balls.
    const int count = std::clamp(prefs.GetInt(countKey, 0), 0, kMaxBolas);
    const tg::Material m = CtrlJuego->MaterialBola(color);
    for (int j = 0; j < count; ++j) {
        // Only x and z are saved; the height is 0. A missing coordinate reads as 0, so a ball with
        // neither lands on the centre, from where Awake then moves it away.
        const tg::Vec3 at(prefs.GetFloat(claves::ClaveBola(prefix, j, 'x'), 0.f), 0.f,
                          prefs.GetFloat(claves::ClaveBola(prefix, j, 'z'), 0.f));
        CrearBola(owner, &m, rayada, &at);
    }
}

// Relies on Awake for the players, their balls and GolesParaGanar. It leaves the turn with a valid
// active player, which the delayed start needs.
void ControladorPartidoEntrenamiento::Start() {
    if (!player1 || !player2) return;
    marcador::ActivarMarcadores(player1Text.get(), GolesParaGanar);
    marcador::ActivarMarcadores(player2Text.get(), GolesParaGanar);
    if (CtrlJuego && CtrlJuego->CargarPartida) {
        const tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
        const int activo = prefs.GetInt(claves::kPlayerActivoLocal, 0);
        // The saved index counts from zero: 1 means player2, and anything else, a missing key
        // included, falls back to player1.
        playerActivo = activo == 1 ? player2 : player1;
        player1->GolesActuales = std::max(0, prefs.GetInt(claves::kGolesP1Local, 0));
        player2->GolesActuales = std::max(0, prefs.GetInt(claves::kGolesP2Local, 0));
        // The previous count starts level with the loaded one, so goals from the saved match do
        // not appear as a difference between the two.
        player1->golesAnteriores = player1->GolesActuales;
        player2->golesAnteriores = player2->GolesActuales;
        // While this call is pending SoltarBola refuses to act, so nobody can place a ball in the
        // waiting time.
        Invoke("InvokeComenzarPartido", 5.0);
        Log("playerActivoCargado");
    } else {
        playerActivo = player1;
    }
    // A saved match starts by itself after 5 s: nothing is put down meanwhile.
    if (CtrlJuego && CtrlJuego->CargarPartida) Mostrar(ColocarBolaBtn, false);
    ActualizarUI();
}

void ControladorPartidoEntrenamiento::Update(float dt) { GirarPalo(dt); }

void ControladorPartidoEntrenamiento::destruirBloqueo() {
    if (tg::GameObject* b = Find("BloqueoPantalla")) Destroy(*b);
}

// A delayed call carries no argument, so this wrapper passes on the player active when the delay
// ends. If there is none, ComenzarPartido returns at once.
void ControladorPartidoEntrenamiento::InvokeComenzarPartido() { ComenzarPartido(playerActivo.get()); }

// Turns the placement table into a live one and gives the first shot to the given player.
// SoltarBola passes player1; a resumed match passes the player whose turn was saved.
void ControladorPartidoEntrenamiento::ComenzarPartido(PlayerCtrlEntrenamiento* playerActivoAtr) {
    if (!playerActivoAtr || !player1 || !player2) return;
    // From here SoltarBola is refused and PasarTurno prepares a shot instead of a placement.
    BolasPosicionadas = true;
    // Unlike BolasPosicionadas this flag is never cleared again in this class, so juegoComenzado
    // stays true after the first kick-off.
    comenzado_ = true;
    marcador::UnCartel(PartidoComenzadoCartel, {GolCartel, SilbatoCartel, PartidoComenzadoCartel});
    Sonar(PitidoInicial, 0.7f);
    // The forbidden zones belong to placement and must be gone before the balls start to collide.
    Mostrar(CirculoColliderPosicion, false);
    Mostrar(Pl1ColliderPosicion, false);
    Mostrar(Pl2ColliderPosicion, false);
    for (tg::GameObject* b : FindObjectsWithTag("Bola")) {
        // The balls stop being triggers and become dynamic bodies under gravity, so they now push
        // each other and the football.
        if (auto* c = b->GetComponent<tg::SphereCollider>()) c->SetTrigger(false);
        if (auto* body = b->GetComponent<tg::Body>()) {
            body->SetKinematic(false);
            body->SetUseGravity(true);
        }
    }
    if (BolaFutbol) {
        // The football is put on the centre spot before it is made active, so it never shows up at
        // an older place.
        BolaFutbol->SetPosition({0.f, 0.f, 0.f});
        if (auto* body = BolaFutbol->GetComponent<tg::Body>()) body->SetKinematic(false);
        BolaFutbol->SetActive(true);
    }
    Mostrar(ColocarBolaBtn, false);
    // Both players are switched off before one is switched on, which leaves exactly one active
    // player object whoever had the turn before.
    player1->gameObject().SetActive(false);
    player2->gameObject().SetActive(false);
    playerActivo = playerActivoAtr;
    playerActivo->gameObject().SetActive(true);
    // The shot is prepared last, when the player object is active and the balls already take part
    // in the physics.
    playerActivo->PrepararTiro();
    ActualizarUI();
}

// Lays the table out again for a kick-off: goal boxes enabled, football on the centre, and each
// ball back at its PosInicial. It does not touch the turn; a shot is prepared by PasarTurno or
// ConservarTurno.
void ControladorPartidoEntrenamiento::SaqueDelMedio() {
    for (const tg::ObjectRef& arco : {Arco1, Arco2})
        if (arco)
            if (auto* box = arco->GetComponent<tg::BoxCollider>()) box->SetEnabled(true);
    if (BolaFutbol) {
        // Stopping the body before moving it keeps leftover speed from carrying the football off
        // the centre spot.
        if (auto* body = BolaFutbol->GetComponent<tg::Body>()) body->Halt();
        BolaFutbol->SetPosition({0.f, 0.f, 0.f});
        BolaFutbol->SetActive(true);
    }
    for (tg::GameObject* b : FindObjectsWithTag("Bola")) {
        b->SetActive(true);
        if (auto* body = b->GetComponent<tg::Body>()) body->Halt();
        if (auto* bola = b->GetComponent<BolaEntrenamiento>()) b->SetPosition(bola->PosInicial);
    }
    Mostrar(GolCartel, false);
}

// Gives the turn to the other player, for a placement or for a shot depending on
// BolasPosicionadas. The signs are cleared and the table stopped first, so this happens even when
// no active player is found.
void ControladorPartidoEntrenamiento::PasarTurno() {
    Mostrar(GolCartel, false);
    Mostrar(SilbatoCartel, false);
    Mostrar(Arco1, false);
    Mostrar(Arco2, false);
    DetenerMesa();
    if (!player1 || !player2) return;
    PlayerCtrlEntrenamiento* siguiente;
    if (playerActivo == player1.get())
        siguiente = player2.get();
    else if (playerActivo == player2.get())
        siguiente = player1.get();
    else
        return;
    player1->gameObject().SetActive(false);
    player2->gameObject().SetActive(false);
    // The new player is stored before ActualizarUI runs, because the highlighted name is chosen
    // from playerActivo.
    playerActivo = siguiente;
    siguiente->gameObject().SetActive(true);
    ActualizarUI();
    if (!BolasPosicionadas) {
        // A placement turn (a ball placed again after a foul): nothing to aim yet.
        InputGirarPaloIzq = InputGirarPaloDrch = false;
        marcador::MostrarTodos({GirarIzqBtn, GirarDrchBtn, LineaDePuntos, FlechaEfectoIzq, FlechaEfectoDrch},
                               false);
        ZonasDeColocacion(*siguiente);
        if (Handler)
            if (auto* rt = Handler->GetComponent<tg::RectTransform>()) rt->SetAnchoredPosition({0.f, -50.f});
        Log("Cambio de player");
        return;
    }
    siguiente->PrepararTiro();
    // CambiarCamara is a toggle, so it is skipped when Cam1 is already on; calling it regardless
    // would switch away from that view.
    if (!Cam1 || !Cam1->activeSelf()) CambiarCamara();
    Mostrar(Vista3DBttn, true);
    Log("Cambio de player");
}

// A zone that is shown is a forbidden one. After a foul only the centre circle is closed;
// otherwise the rival's half is, so for player2 the Pl1 zone appears and the Pl2 zone goes. The
// second case leaves the circle as it was.
void ControladorPartidoEntrenamiento::ZonasDeColocacion(const PlayerCtrlEntrenamiento& siguiente) {
    if (siguiente.FaltaAFavor) {
        Mostrar(CirculoColliderPosicion, true);
        Mostrar(Pl1ColliderPosicion, false);
        Mostrar(Pl2ColliderPosicion, false);
        return;
    }
    const bool p2 = &siguiente == player2.get();
    Mostrar(p2 ? Pl2ColliderPosicion : Pl1ColliderPosicion, false);
    Mostrar(p2 ? Pl1ColliderPosicion : Pl2ColliderPosicion, true);
}

// This is the first slot of the row built in CrearBola, x = -1.2 for player1 and 1.2 for player2.
// Keep the numbers in step in both places.
tg::Vec3 ControladorPartidoEntrenamiento::PuntoDeEspera(const PlayerCtrlEntrenamiento& owner) {
    return {(&owner == player1.get() ? -1.f : 1.f) * 1.2f, 0.f, -3.05f};
}

// The same player shoots again. The table is stopped before PrepararTiro so that aiming starts
// with the balls at rest, and the signs are left as they are.
void ControladorPartidoEntrenamiento::ConservarTurno() {
    DetenerMesa();
    ActualizarUI();
    Mostrar(Vista3DBttn, true);
    if (playerActivo) playerActivo->PrepararTiro();
}

// Rewrites names, highlight and score marks from the current state, so it can be called at any
// time and has to follow each change of turn or goals.
void ControladorPartidoEntrenamiento::ActualizarUI() {
    if (!player1 || !player2) return;
    if (player1Text) player1Text->SetText(CtrlJuego ? CtrlJuego->NombrePlayer1 : "Player1");
    if (player2Text) player2Text->SetText(CtrlJuego ? CtrlJuego->NombrePlayer2 : "Player2");
    const bool uno = playerActivo == player1.get();
    if (player1Text) player1Text->SetColor(uno ? Amarillo : Blanco);
    if (player2Text) player2Text->SetColor(uno ? Blanco : Amarillo);
    ColorearMarcadores(player1Text.get(), player1->GolesActuales, Blanco);
    ColorearMarcadores(player2Text.get(), player2->GolesActuales, Blanco);
}

// Call this after the goals have changed. Reaching the target is enough: with GolesParaGanar at 3,
// a score of 3 wins and 2 does not.
void ControladorPartidoEntrenamiento::ComprobarGanador() {
    ActualizarUI();
    if (!player1 || !player2) return;
    if (player1->GolesActuales >= GolesParaGanar) Declarar(*player1, "Laurel1", "Player1Nombre", *player2, "Player2Nombre");
    if (player2->GolesActuales >= GolesParaGanar) Declarar(*player2, "Laurel2", "Player2Nombre", *player1, "Player1Nombre");
}

void ControladorPartidoEntrenamiento::TurnoSinBolas(PlayerCtrlEntrenamiento& sinBolas) {
    for (const tg::ObjectRef& o : {SliderPotencia, GolpearBolaBtn, CambiarBolaBtn, EfectoBola, BotonGuardar}) Mostrar(o, false);
    PlayerCtrlEntrenamiento* rival = &sinBolas == player1.get() ? player2.get() : player1.get();
    if (rival && rival->BolasEnMesa() > 0) {
        // Two pending calls would swap the turn twice and bring it back to the player without
        // balls, so a second one is not queued.
        if (!IsInvoking("PasarTurno")) Invoke("PasarTurno", 2.0);
        return;
    }
    if (terminado_ || !player1 || !player2) return;
    // Nobody can strike any more: the match ends with the score as it stands.
    const int g1 = player1->GolesActuales, g2 = player2->GolesActuales;
    // A draw goes through the first branch with empate set: 2-2 names player1 as winner for the
    // call only, and the board shows no side ahead. A 1-2 goes to player2.
    if (g1 >= g2)
        Declarar(*player1, "Laurel1", "Player1Nombre", *player2, "Player2Nombre", g1 == g2);
    else
        Declarar(*player2, "Laurel2", "Player2Nombre", *player1, "Player1Nombre");
}

// Ends the match and fills the final board. Both players must exist, and the laurel and name
// objects must belong to the sides passed in, since they are looked up by these strings.
void ControladorPartidoEntrenamiento::Declarar(PlayerCtrlEntrenamiento& ganador, const char* laurel,
                                              const char* nombreGanador, PlayerCtrlEntrenamiento& perdedor,
                                              const char* nombrePerdedor, bool empate) {
    // Set first, so that Pausa, SoltarBola, MostrarFalta and MostrarGol already refuse to act
    // while the board is built.
    terminado_ = true;
    Sonar(PitidoFinal);
    // Delayed calls still waiting in the players are dropped, so none of them acts on a finished
    // match.
    player1->CancelInvoke();
    player2->CancelInvoke();
    // The final board stands over everything: no sign, no pause menu, and of the controls only its
    // own buttons.
    marcador::UnCartel({}, {GolCartel, SilbatoCartel, PartidoComenzadoCartel});
    pausa = false;
    InputGirarPaloIzq = InputGirarPaloDrch = false;
    marcador::MostrarTodos({SliderPotencia, GolpearBolaBtn, CambiarBolaBtn, Vista3DBttn, EfectoBola,
                            LineaDePuntos, FlechaEfectoIzq, FlechaEfectoDrch, GirarIzqBtn, GirarDrchBtn,
                            BotonGuardar, PausaBtn, ColocarBolaBtn, MenuPausa},
                           false);
    Mostrar(FinalPartidoCartel, true);
    if (tg::GameObject* l = Find(laurel); l && !empate)
        if (auto* img = l->GetComponent<tg::Image>()) img->SetColor(Amarillo);
    // The name comes from the on-screen label, so the board matches what was shown during play;
    // NombrePlayer serves when there is no label.
    auto board = [&](const char* objeto, PlayerCtrlEntrenamiento& p, tg::Color color) {
        const tg::Text* label = &p == player1.get() ? player1Text.get() : player2Text.get();
        marcador::LineaFinal(world(), objeto, label ? label->text() : p.NombrePlayer, p.GolesActuales, color);
    };
    // In a draw both lines are white; otherwise the winner's is green and the loser's red.
    board(nombreGanador, ganador, empate ? Blanco : Verde);
    board(nombrePerdedor, perdedor, empate ? Blanco : Rojo);
    Mostrar(CalificanosCartel, true);
    if (CtrlJuego)
        if (auto* ads = CtrlJuego->gameObject().GetComponent<AdsManager>()) ads->ShowInterstitialAd();
}

void ControladorPartidoEntrenamiento::SoltarBola() {
    if (!playerActivo || !player1 || !player2) return;
    // Only in a placement turn: not while play runs, nor while a saved match waits to start.
    if (BolasPosicionadas || terminado_ || IsInvoking("InvokeComenzarPartido")) return;
    playerActivo->SoltarBola();
    Sonar(ChoqueBorde);
    // The flags are read after the player has dropped the ball, so the last placement is the one
    // that starts the match. Player1 shoots first, whoever placed last.
    if (player1->PlayerBolasPosicionadas && player2->PlayerBolasPosicionadas) {
        BolasPosicionadas = true;
        ComenzarPartido(player1.get());
    }
}

// Flips each camera by itself, so the two alternate only as long as they start in opposite states.
void ControladorPartidoEntrenamiento::CambiarCamara() {
    if (Cam1) Cam1->SetActive(!Cam1->activeSelf());
    if (Cam2) Cam2->SetActive(!Cam2->activeSelf());
    Mostrar(Vista3DBttn, true);
}

void ControladorPartidoEntrenamiento::GirarPalo(float dt) {
    // The right-hand flag comes before the left one. Both are bool, so swapping them would still
    // compile and turn the cue the wrong way.
    marcador::GirarPalo(PaloTransform.get(), InputGirarPaloDrch, InputGirarPaloIzq, VelGirarPalo, dt);
}

// The spin is kept on the active player for the coming shot. The indicator uses only y.
void ControladorPartidoEntrenamiento::AsignarEfectoBola(float x, float y) {
    if (playerActivo) {
        playerActivo->efectoBolaX = x;
        playerActivo->efectoBolaY = y;
    }
    marcador::IndicadorEfecto(LineaDePuntos.get(), FlechaEfectoIzq.get(), FlechaEfectoDrch.get(), y);
}

void ControladorPartidoEntrenamiento::Pausa() {
    if (terminado_) return;  // the final board is up: the pause menu stays closed
    // Just the flag and the menu change here; time is not stopped, so code that must wait has to
    // look at pausa itself.
    pausa = !pausa;
    Mostrar(MenuPausa, pausa);
}

void ControladorPartidoEntrenamiento::AbrirGooglePlay() {
    tg::Services& s = tg::Services::Of(world());
    s.OpenLink(s.settings().GetString("links.appStore"));
}

// Nothing is saved on the way out.
void ControladorPartidoEntrenamiento::SalirDeModoLocal() { LoadScene(0); }

void ControladorPartidoEntrenamiento::DetenerMesa() { marcador::DetenerMesa(world(), BolaFutbol.get()); }

void ControladorPartidoEntrenamiento::Sonar(const std::string& clip, float volume) {
    if (audioSource1) audioSource1->PlayOneShot(clip, volume);
}

// The whistle and the text go together. UnCartel clears the other signs first, so a goal sign
// cannot stay up beside the foul.
void ControladorPartidoEntrenamiento::MostrarFalta(const std::string& texto) {
    if (terminado_) return;  // after the final whistle nothing more is called
    Sonar(PitidoFalta);
    marcador::UnCartel(SilbatoCartel, {GolCartel, SilbatoCartel, PartidoComenzadoCartel});
    if (SilbatoText) SilbatoText->SetText(texto);
}

void ControladorPartidoEntrenamiento::MostrarGol() {
    if (terminado_) return;
    marcador::UnCartel(GolCartel, {GolCartel, SilbatoCartel, PartidoComenzadoCartel});
}

void ControladorPartidoEntrenamiento::QuitarCartelSaque() {
    Mostrar(PartidoComenzadoCartel, false);
}

void ControladorPartidoEntrenamiento::DumpMatch(nlohmann::json& out) const {
    // A missing player gives a JSON null instead of an object.
    auto side = [](const PlayerCtrlEntrenamiento* p) {
        nlohmann::json s;
        if (!p) return s;
        s["name"] = p->NombrePlayer;
        s["score"] = p->GolesActuales;
        s["placed"] = p->PlayerBolasPosicionadas;
        s["faltaAFavor"] = p->FaltaAFavor;
        s["dobleTurno"] = p->DobleTurno;
        s["golInvalido"] = p->GolInvalido;
        s["golEnContra"] = p->GolEnContra;
        s["balls"] = p->BolasEnMesa();
        return s;
    };
    out["mode"] = "local";
    // 1 and 2 name the players, and 0 means that neither is active.
    out["active"] = playerActivo == player1.get() ? 1 : playerActivo == player2.get() ? 2 : 0;
    // This reports BolasPosicionadas, not comenzado_, so it is false while a saved match waits to
    // start.
    out["started"] = BolasPosicionadas;
    out["finished"] = terminado_;
    out["goalsToWin"] = GolesParaGanar;
    out["player1"] = side(player1.get());
    out["player2"] = side(player2.get());
    nlohmann::json balls = nlohmann::json::array();
    for (tg::GameObject* b : world().FindObjectsWithTag("Bola")) {
        const auto* bola = b->GetComponent<BolaEntrenamiento>();
        nlohmann::json e;
        e["name"] = b->name();
        // 0 marks a ball without its component or without an owner; any owner other than player1
        // counts as 2.
        e["owner"] = !bola || !bola->playerCtrl ? 0 : bola->playerCtrl == player1.get() ? 1 : 2;
        const tg::Vec3 p = b->position();
        e["position"] = {p.x, p.y, p.z};
        if (bola) {
            e["placed"] = bola->Posicionada;
            e["valid"] = bola->PosicionValida;
            e["tocoBola"] = bola->TocoBola;
            e["tocoBalon"] = bola->TocoBalon;
            e["efecto"] = bola->Efecto;
        }
        balls.push_back(std::move(e));
    }
    out["balls"] = std::move(balls);
}

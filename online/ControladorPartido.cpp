#include "ControladorPartido.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Arco.h"
#include "Bola.h"
#include "CuerposRed.h"
#include "EnlaceRed.h"
#include "IdentidadesRed.h"
#include "LlamadasPartido.h"
#include "PlayerCtrl.h"
#include "ads/AdsManager.h"
#include "app/Services.h"
#include "game/ControladorJuego.h"
#include "match/Colocacion.h"
#include "match/Marcador.h"
#include "match/MedidasMesa.h"
#include "net/NetClient.h"
#include "physics/Body.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "prefs/PreferencesStore.h"
#include "render/MeshRenderer.h"
#include "runtime/World.h"
#include "settings/ClavesModoOnline.h"
#include "settings/IdiomaMensajes.h"
#include "settings/RegistroCargado.h"
#include "ui/Text.h"

using marcador::Mostrar;

namespace {

constexpr int kEscenaMenu = 0;
// How long the seat of a member who dropped is kept for it (the room service keeps it as long).
constexpr double kGracia = 60.0;

// A ball's spot read from the online record: a missing coordinate reads 0.6; anything off the pitch
// (or not a number) is brought back onto it.
float CoordenadaGuardada(const tg::PreferencesStore& prefs, const std::string& clave, float medio) {
    const float v = prefs.GetFloat(clave, 0.6f);
    return std::isfinite(v) ? std::clamp(v, -medio, medio) : 0.6f;
}

}  // namespace

ControladorPartido::ControladorPartido() {
    Method("ComprobarInicio", &ControladorPartido::ComprobarInicio);
    Method("invokeMaterials", &ControladorPartido::invokeMaterials);
    Method("AbandonarPartidaOnline", &ControladorPartido::AbandonarPartidaOnline);
    Method("InvokeLoadScene", &ControladorPartido::InvokeLoadScene);
    Method("TomarVictoria", &ControladorPartido::TomarVictoria);
    Method("FinDeEspera", &ControladorPartido::FinDeEspera);
    // A side with no ball left passes its turn by this delayed call (TurnoSinBolas): as a remote call.
    Method("PasarTurno", [this] { Enviar(llamadas::kPasarTurno); });
}

EnlaceRed* ControladorPartido::enlace() const {
    return gameObject().GetComponent<EnlaceRed>();
}

tg::net::NetClient* ControladorPartido::ClienteEnlazado() const {
    return enlace() ? EnlaceRed::Cliente(world()) : nullptr;
}

bool ControladorPartido::Activo() const {
    // While its line is down (or the snapshot has not come) this client moves nothing.
    return !reconectando_ && playerActivo && playerActivo == playerCtrlID;
}

bool ControladorPartido::ColocaEsteCliente() const {
    // After a rival's ball went into a goal the striker stays active until its shot is judged, with
    // nothing of its own to place.
    return Activo() && !sinLado_ && !playerActivo->PlayerBolasPosicionadas;
}

PlayerCtrl* ControladorPartido::LadoDe(const tg::GameObject& ball) const {
    const auto* bola = ball.GetComponent<Bola>();
    return bola ? bola->playerCtrl.get() : nullptr;
}

bool ControladorPartido::JuegaEnEstaPantalla(const LadoPartido& lado) const {
    // While its line is down (or the snapshot has not come) this client moves nothing.
    return !reconectando_ && !terminado_ && playerCtrlID && &lado == playerCtrlID.get();
}

void ControladorPartido::AlPasarTurno(LadoPartido& siguiente) {
    Mostrar(CambiarBolaBtn, false);
    Mostrar(Vista3DBttn, false);
    static_cast<PlayerCtrl&>(siguiente).PuedoPosicionar = true;
}

void ControladorPartido::BotonesAlConservar() {
    Mostrar(Vista3DBttn, true);
    Mostrar(CambiarBolaBtn, true);
}

bool ControladorPartido::PrepararLados() {
    if (tg::GameObject* p1 = Find("Player1")) player1 = p1->GetComponent<PlayerCtrl>();
    if (tg::GameObject* p2 = Find("Player2")) player2 = p2->GetComponent<PlayerCtrl>();
    // The scene starts with side 1 to move: the side that places first.
    playerActivo = player1;
    if (EnlaceRed* e = enlace()) e->Enlazar();
    return player1 && player2;
}

void ControladorPartido::PrepararMesa() {
    const int g = CtrlJuego ? CtrlJuego->PlayerGanador : 0;
    if (!ElegirLado(g)) {
        // Nobody in the room holds the toss winner's number (no saved toss, or the members changed):
        // the match could never start, so both players go back to the room.
        sinLado_ = true;
        VolverALaSala(Mensaje(world(), "Sin sorteo valido: volvemos a la sala",
                              "Sem sorteio válido: voltamos à sala", "No valid coin toss: back to the room"));
    } else if (enlace() && enlace()->EsAnfitrion()) {
        EnviarAjustesDelAnfitrion();
    }
}

bool ControladorPartido::ElegirLado(int g) {
    const EnlaceRed* e = enlace();
    const tg::net::NetClient* cliente = EnlaceRed::Cliente(world());
    const tg::net::RoomState* sala = cliente ? cliente->room() : nullptr;
    const tg::net::NetMember* ganador = sala && g > 0 ? sala->FindMember(g) : nullptr;
    if (!e || !ganador) return false;
    // Member numbers are never reused in a room, so after a change of members the toss may name
    // member 3 or 4: what counts is who the winner is, the host or the other member.
    const tg::net::NetMember* otro = nullptr;
    for (const tg::net::NetMember& m : sala->members)
        if (m.number != g) otro = &m;
    ganadorEsAnfitrion_ = g == sala->hostNumber;
    // Side 1 plays first, so its object stays on; the objects go off at scene start, once they woke.
    playerCtrlID = ganador->number == sala->myNumber ? player1 : player2;
    // An unnamed host shows as "Jugador 2" and an unnamed guest as "Jugador 1", whichever side each
    // plays.
    auto nombre = [](const tg::net::NetMember* m, bool anfitrion) -> std::string {
        if (m && !m->nickname.empty()) return m->nickname;
        return anfitrion ? "Jugador 2" : "Jugador 1";
    };
    player1->Nombre = nombre(ganador, ganadorEsAnfitrion_);
    player2->Nombre = nombre(otro, !ganadorEsAnfitrion_);
    if (player1Text) player1Text->SetText(player1->Nombre);
    if (player2Text) player2Text->SetText(player2->Nombre);
    return true;
}

void ControladorPartido::EnviarAjustesDelAnfitrion() {
    if (!CtrlJuego) return;
    Enviar(llamadas::kSetEstadio, int32_t(CtrlJuego->EstadioIndex));
    Enviar(llamadas::kSetGolesParaGanar, int32_t(CtrlJuego->GolesParaGanar));
    if (!CtrlJuego->CargarPartida)
        Enviar(llamadas::kSetNumBolas, int32_t(CtrlJuego->NumeroBolas));
    else
        EnviarPartidoGuardado();
    Invoke("invokeMaterials", 1.0);
}

void ControladorPartido::EnviarPartidoGuardado() {
    const tg::PreferencesStore& prefs = tg::Services::Of(world()).prefs();
    auto goles = [&](const char* clave) { return cargado::Goles(prefs, clave, CtrlJuego->GolesParaGanar); };
    Enviar(llamadas::kSetGolesActuales, int32_t(goles(claves::kGolesP1Online)),
           int32_t(goles(claves::kGolesP2Online)));
    NumeroBolas = std::clamp(CtrlJuego->NumeroBolas, 0, kMaxBolasPorLado);
    const float mx = mesa::kLargo * 0.5f - mesa::kRadioBola, mz = mesa::kAncho * 0.5f - mesa::kRadioBola;
    std::vector<tg::Vec3> guardados;
    for (int k = 0; k < NumeroBolas; ++k)
        for (const char* prefijo : {claves::kPrefijoBolaP1Online, claves::kPrefijoBolaP2Online})
            guardados.emplace_back(CoordenadaGuardada(prefs, claves::ClaveBola(prefijo, k, 'x'), mx), 0.f,
                                   CoordenadaGuardada(prefs, claves::ClaveBola(prefijo, k, 'z'), mz));
    // The host decides where every ball starts and each client makes its own there: two balls saved on
    // one spot (both sides' missing entries read the same default) are set apart once, here, and not
    // by each client's physics in its own way.
    const std::vector<tg::Vec3> p = colocacion::PuntosDeReanudacion(guardados);
    for (size_t k = 0; k + 1 < p.size(); k += 2)
        Enviar(llamadas::kSetDatosBolas, int32_t(NumeroBolas), p[k].x, p[k].z, p[k + 1].x, p[k + 1].z);
}

void ControladorPartido::Start() {
    if (playerCtrlID && player1 && player2) {
        player2->gameObject().SetActive(false);
        if (playerCtrlID == player2) player1->gameObject().SetActive(false);
    }
    ActualizarUI();
    if (!sinLado_ && CtrlJuego && CtrlJuego->CargarPartida && enlace() && enlace()->EsAnfitrion())
        Enviar(llamadas::kComenzarPartido, true);
}

void ControladorPartido::Update(float dt) {
    ControladorPartidoBase::Update(dt);
    MostrarCuentaDeEspera();
    if (estadoDebido_ && MesaEnReposo()) EnviarEstado();
    if (BolasPosicionadas || terminado_) return;
    if (ColocaJugadorText) {
        const tg::Text* nombre = playerActivo == player2 ? player2Text.get() : player1Text.get();
        ColocaJugadorText->SetText("Posiciona " + (nombre ? nombre->text() : std::string()) + "...");
    }
    Mostrar(ColocarBolaBtn, ColocaEsteCliente());
}

// ---------------------------------------------------------------- set-up calls

void ControladorPartido::SetEstadio(int i) {
    // A stadium the list does not have shows the first one.
    const int n = int(EstadiosList.size());
    const int k = (i >= 0 && i < n) ? i : 0;
    if (CtrlJuego) CtrlJuego->EstadioIndex = k;
    for (int j = 0; j < n; ++j) Mostrar(EstadiosList[size_t(j)], j == k);
}

void ControladorPartido::SetGolesParaGanar(int i) {
    // Goals to win outside what the menu offers are held to it.
    GolesParaGanar = std::clamp(i, 1, 5);
    marcador::ActivarMarcadores(player1Text.get(), GolesParaGanar);
    marcador::ActivarMarcadores(player2Text.get(), GolesParaGanar);
}

void ControladorPartido::SetGolesActuales(int i, int e) {
    if (!player1 || !player2) return;
    player1->GolesActuales = std::clamp(i, 0, GolesParaGanar);
    player2->GolesActuales = std::clamp(e, 0, GolesParaGanar);
    player1->golesAnteriores = player1->GolesActuales;
    player2->golesAnteriores = player2->GolesActuales;
}

void ControladorPartido::SetNumBolas(int i) {
    // A count no match can hold is refused: a hostile host could ask for a million balls.
    if (i < 1 || i > kMaxBolasPorLado) {
        Log("SetNumBolas rechazado");
        return;
    }
    if (!playerCtrlID || playerCtrlID->BolasEnMesa() > 0) return;  // one set of balls per match
    NumeroBolas = i;
    playerCtrlID->InstanciarBolas();
}

void ControladorPartido::SetDatosBolas(int i, float x, float z, float xx, float zz) {
    if (i < 1 || i > kMaxBolasPorLado || !playerCtrlID) return;
    if (playerCtrlID->BolasEnMesa() >= i) return;  // every saved ball of this side is on the table
    NumeroBolas = i;
    const float mx = mesa::kLargo * 0.5f - mesa::kRadioBola, mz = mesa::kAncho * 0.5f - mesa::kRadioBola;
    auto dentro = [](float v, float medio) { return std::isfinite(v) ? std::clamp(v, -medio, medio) : 0.f; };
    if (playerCtrlID == player1)
        playerCtrlID->CargarBola(dentro(x, mx), dentro(z, mz));
    else
        playerCtrlID->CargarBola(dentro(xx, mx), dentro(zz, mz));
}

void ControladorPartido::invokeMaterials() {
    if (CtrlJuego) Enviar(llamadas::kSetMaterials, int32_t(CtrlJuego->ColorP1), int32_t(CtrlJuego->ColorP2));
}

void ControladorPartido::SetMaterials(int i, int e) {
    if (!CtrlJuego) return;
    MaterialPl1 = i;
    MaterialPl2 = e;
    if (!sinLado_) {
        // The host always gets the first colour and the other member the second. MaterialBola keeps an
        // index past the list inside it.
        const int a = ganadorEsAnfitrion_ ? i : e, b = ganadorEsAnfitrion_ ? e : i;
        const tg::Material ma = CtrlJuego->MaterialBola(a), mb = CtrlJuego->MaterialBola(b);
        for (tg::GameObject* o : FindObjectsWithTag("Bola")) {
            PlayerCtrl* lado = LadoDe(*o);
            auto* r = o->GetComponentInChildren<tg::MeshRenderer>(true);
            if (!r || !lado) continue;
            tg::Material m = lado == player1.get() ? ma : mb;
            if (lado == player2.get() && i == e) m.mainTexture = BolaRayada;
            r->SetMaterial(m);
        }
        ColorearBanderas(ma, mb);
    }
    if (TacoRenderer) TacoRenderer->SetMaterial(CtrlJuego->MaterialTaco(CtrlJuego->ColorP1));
}

// ---------------------------------------------------------------- placement and play

bool ControladorPartido::PuedeSoltarBola() const {
    // A side with every ball down has nothing to place, and a press would pass the turn once more.
    return ColocaEsteCliente() && !IsInvoking("ComprobarInicio");
}

void ControladorPartido::TrasSoltarBola() {
    // Another ball handed back by the same shot is still to be put down, in this same turn.
    if (playerCtrlID && playerCtrlID->FaltaAFavor) return;
    Invoke("ComprobarInicio", 2.0);
}

void ControladorPartido::ComprobarInicio() {
    if (!BolasPosicionadas)
        Enviar(llamadas::kPasarTurno);
    else
        Enviar(llamadas::kComenzarPartido, false);
}

void ControladorPartido::Player1BolasPosM() {
    Player1BolasPos = true;
    if (Player2BolasPos) BolasPosicionadas = true;
}

void ControladorPartido::Player2BolasPosM() {
    Player2BolasPos = true;
    if (Player1BolasPos) BolasPosicionadas = true;
}

void ControladorPartido::ComenzarPartido(bool primerTiro) {
    if (!player1 || !player2 || terminado_) return;
    // A resumed match starts with every ball on the table and no placed reports: both sides count as
    // placed, or a ball put down again later would wait for the other side's report for ever.
    if (primerTiro) Player1BolasPos = Player2BolasPos = true;
    if (ColocaJugadorText) ColocaJugadorText->gameObject().SetActive(false);
    // Side 1 strikes first; a start sent again later keeps the side to move.
    const bool primeraVez = !PartidoIniciado;
    PartidoIniciado = true;
    ComenzarCon(primeraVez ? player1.get() : nullptr, primerTiro);
}

void ControladorPartido::AbrirArcos() {
    for (const tg::ObjectRef& a : {Arco1, Arco2})
        if (auto* arco = a ? a->GetComponentInChildren<Arco>(true) : nullptr) arco->Abrir(true);
}

void ControladorPartido::SaqueDelMedio() {
    ControladorPartidoBase::SaqueDelMedio();
    AbrirArcos();
    BolasPosicionadas = true;
    if (playerCtrlID) {
        playerCtrlID->PlayerBolasPosicionadas = true;
        playerCtrlID->PuedoPosicionar = true;
    }
    for (tg::GameObject* b : FindObjectsWithTag("Bola"))
        if (auto* bola = b->GetComponent<Bola>()) bola->Posicionada = true;
    if (BolaFutbol)
        if (auto* col = BolaFutbol->GetComponent<tg::SphereCollider>()) col->SetEnabled(true);
}

Arco* ControladorPartido::ArcoDe(const LadoPartido* defensor) const {
    Arco* cualquiera = nullptr;
    for (const tg::ObjectRef& a : {Arco1, Arco2})
        if (auto* arco = a ? a->GetComponentInChildren<Arco>(true) : nullptr) {
            if (arco->Defensor() == defensor) return arco;
            if (!cualquiera) cualquiera = arco;
        }
    return cualquiera;
}

void ControladorPartido::Gol() {
    if (!playerActivo) return;
    // What a goal does is the same in every mode; only the winner check comes back from both clients.
    if (Arco* arco = ArcoDe(Rival(*playerActivo))) arco->AnotarGol(*playerActivo);
    Enviar(llamadas::kComprobarGanador);
}

void ControladorPartido::AnularGol() {
    if (!playerActivo) return;
    playerActivo->GolesActuales = std::max(0, playerActivo->GolesActuales - 1);
    Mostrar(GolCartel, false);
}

void ControladorPartido::GolEnContra() {
    if (!playerActivo) return;
    // The own goal of every mode: the rival scores, with the mode's sign and the own goal's sound.
    if (Arco* arco = ArcoDe(playerActivo.get())) arco->AnotarGolPropio(*playerActivo);
    Enviar(llamadas::kComprobarGanador);
}

void ControladorPartido::Falta(int other) {
    if (!playerActivo) return;
    tg::GameObject* o = other > 0 ? world().FindByNetworkId(uint32_t(other)) : nullptr;
    auto* bola = o ? o->GetComponent<Bola>() : nullptr;
    // Only a ball of this match can be in a goal: an unknown identity changes nothing.
    if (!bola) {
        Log("Falta: identidad desconocida");
        return;
    }
    // The foul of every mode, carried out on both clients.
    if (auto* arco = Arco1 ? Arco1->GetComponentInChildren<Arco>(true) : nullptr)
        arco->CobrarFalta(*o, *playerActivo);
}

void ControladorPartido::Falta2(const std::string& faltaText) {
    // A peer may send any text: the sign shows at most a line of it.
    constexpr size_t kLargo = 120;
    MostrarFalta(faltaText.size() > kLargo ? faltaText.substr(0, kLargo) : faltaText);
}

void ControladorPartido::ActiveFutbol(bool value) {
    if (!BolaFutbol) return;
    BolaFutbol->SetActive(value);
    if (auto* body = BolaFutbol->GetComponent<tg::Body>()) body->Halt();
}

void ControladorPartido::ComprobarGanador() {
    ControladorPartidoBase::ComprobarGanador();
    // When neither side has a ball left, nobody can strike: the match ends with the score as it stands.
    if (!terminado_ && PartidoIniciado && player1 && player2 && player1->BolasEnMesa() == 0 &&
        player2->BolasEnMesa() == 0)
        TurnoSinBolas(*player1);
}

void ControladorPartido::DarDobleTurnoAP1() {
    if (player1) player1->DobleTurno = true;
}
void ControladorPartido::DarDobleTurnoAP2() {
    if (player2) player2->DobleTurno = true;
}

void ControladorPartido::EstadoReposo(int cuerpo, const tg::net::NetVec3& p) {
    tg::GameObject* o = cuerpo > 0 ? world().FindByNetworkId(uint32_t(cuerpo)) : nullptr;
    if (!o || (o->tag() != "Bola" && o->tag() != "BolaFutbol")) return;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    if (auto* cuerpos = gameObject().GetComponent<CuerposRed>()) cuerpos->Reposo(*o, {p.x, p.y, p.z});
}

// ---------------------------------------------------------------- screen

void ControladorPartido::AbandonarPartidaOnline() {
    if (tg::net::NetClient* c = EnlaceRed::Cliente(world())) {
        // Leaving while the line is down: no coming back into the room meanwhile.
        if (c->reconnecting()) c->Disconnect();
        if (c->isHost()) c->SetRoomFlags(false, false);
        c->LeaveRoom();
        c->LeaveLobby();
    }
    if (!IsInvoking("InvokeLoadScene")) Invoke("InvokeLoadScene", 8.0);
}

void ControladorPartido::InvokeLoadScene() {
    // Back to the menu while the line is down: the client stops trying to come back.
    if (tg::net::NetClient* c = EnlaceRed::Cliente(world()); c && c->reconnecting()) c->Disconnect();
    LoadScene(kEscenaMenu);
}

void ControladorPartido::VolverALaSala(const std::string& motivo) {
    Log("Volver a la sala");
    if (AvisoEsperaText) AvisoEsperaText->SetText(motivo);
    Mostrar(AvisoEspera, true);
    Mostrar(AvisoEsperaBotones, false);
    Mostrar(ColocarBolaBtn, false);
    // The menu shows the room again: this client stays in it.
    Invoke("InvokeLoadScene", 4.0);
}

// ---------------------------------------------------------------- the other member away

void ControladorPartido::MiembroFuera(const std::string& nombre) {
    if (terminado_ || sinLado_) return;
    esperando_ = true;
    Log("Esperando al rival");
    if (AvisoEsperaText)
        AvisoEsperaText->SetText(Mensaje(world(), "Esperando a ", "Aguardando ", "waiting for ") + nombre +
                                 "…");
    Mostrar(AvisoEspera, true);
    Mostrar(AvisoEsperaBotones, false);
    CancelInvoke("FinDeEspera");
    Invoke("FinDeEspera", kGracia);
    finDeEspera_ = world().time() + kGracia;
    MostrarCuentaDeEspera();
}

// The seconds left of the wait for the other member, counted down under the notice's text; nothing
// once the wait is over (the choice is shown then) or when this client is the one away.
void ControladorPartido::MostrarCuentaDeEspera() {
    if (!AvisoEsperaCuenta) return;
    const double quedan = finDeEspera_ - world().time();
    const bool contando = esperando_ && finDeEspera_ > 0.0 && quedan > 0.0;
    AvisoEsperaCuenta->gameObject().SetActive(contando);
    if (contando) AvisoEsperaCuenta->SetText(std::to_string(int(std::ceil(quedan))) + " s");
}

void ControladorPartido::MiembroVuelve() {
    if (!esperando_) return;
    esperando_ = false;
    finDeEspera_ = 0.0;
    CancelInvoke("FinDeEspera");
    Mostrar(AvisoEspera, false);
    Log("Rival de vuelta");
}

void ControladorPartido::SinConexion() {
    reconectando_ = estadoEsperado_ = false;
    finDeEspera_ = 0.0;
    Mostrar(AvisoReconexion, false);
    if (terminado_) return;
    esperando_ = true;
    if (AvisoEsperaText)
        AvisoEsperaText->SetText(Mensaje(world(), "Sin conexion con el servidor",
                                         "Sem conexão com o servidor", "No connection to the server"));
    Mostrar(AvisoEspera, true);
    BotonesDeEspera(true, true);
}

void ControladorPartido::MiembroDeVuelta() {
    MiembroVuelve();
    if (terminado_ || sinLado_) return;
    estadoDebido_ = true;
    estadoDebidoDesde_ = world().time();
}

void ControladorPartido::AsientoLiberado() {
    if (terminado_ || sinLado_) return;
    // The room service no longer keeps the seat: the choice comes now, whatever is left of the wait.
    esperando_ = true;
    Mostrar(AvisoEspera, true);
    CancelInvoke("FinDeEspera");
    FinDeEspera();
}

void ControladorPartido::Reconectando() {
    if (terminado_ || sinLado_) return;
    reconectando_ = true;
    estadoEsperado_ = false;
    finDeEspera_ = 0.0;
    Log("Reconectando");
    // The turn of this client that the drop cut short is void: nothing it would send can arrive.
    CancelInvoke("ComprobarInicio");
    if (playerCtrlID) playerCtrlID->AnularTurno();
    if (auto* cuerpos = gameObject().GetComponent<CuerposRed>()) cuerpos->Detener();
    if (AvisoEsperaText) AvisoEsperaText->SetText("");
    Mostrar(AvisoEspera, true);
    Mostrar(AvisoReconexion, true);
    // The player may give up at once and go back to the menu; taking the win is for the one who stayed.
    BotonesDeEspera(true, false);
}

void ControladorPartido::BotonesDeEspera(bool mostrar, bool tomarVictoria) {
    Mostrar(AvisoEsperaBotones, mostrar);
    if (tg::GameObject* tomar =
            AvisoEsperaBotones ? AvisoEsperaBotones->FindDescendant("TomarVictoriaBtn") : nullptr)
        tomar->SetActive(tomarVictoria);
}

void ControladorPartido::Reincorporado() {
    if (!reconectando_) return;
    estadoEsperado_ = true;
    bolasEstado_ = 0;
    Log("De vuelta en la sala");
}

bool ControladorPartido::MesaEnReposo() const {
    const tg::net::NetClient* cliente = EnlaceRed::Cliente(world());
    if (!cliente || !cliente->connected() || reconectando_) return false;
    // What this client sent comes back before the snapshot is taken, so the snapshot holds it (after a
    // few seconds a call the service refused is no longer waited for).
    if (cliente->callsInFlight() > 0 && world().time() - estadoDebidoDesde_ < 5.0) return false;
    if (IsInvoking("ComprobarInicio") || IsInvoking("PasarTurno")) return false;
    if (playerCtrlID && playerCtrlID->TurnoPendiente()) return false;
    if (const auto* cuerpos = gameObject().GetComponent<CuerposRed>(); cuerpos && cuerpos->transmitiendo())
        return false;
    std::vector<tg::GameObject*> cuerpos = FindObjectsWithTag("Bola");
    if (BolaFutbol && BolaFutbol->activeInHierarchy()) cuerpos.push_back(BolaFutbol.get());
    for (tg::GameObject* o : cuerpos)
        if (const auto* body = o->GetComponent<tg::Body>(); body && glm::length(body->velocity()) > 0.02f)
            return false;
    return true;
}

void ControladorPartido::EnviarEstado() {
    estadoDebido_ = false;
    if (!player1 || !player2) return;
    auto v = [](tg::Vec3 p) { return tg::net::NetVec3{p.x, p.y, p.z}; };
    const int turno = playerActivo == player1 ? 1 : playerActivo == player2 ? 2 : 0;
    Enviar(llamadas::kEstadoPartido, int32_t(turno), PartidoIniciado, BolasPosicionadas, Player1BolasPos,
           Player2BolasPos, int32_t(player1->GolesActuales), int32_t(player2->GolesActuales),
           int32_t(player1->golesAnteriores), int32_t(player2->golesAnteriores), player1->DobleTurno,
           player2->DobleTurno, player1->FaltaAFavor, player2->FaltaAFavor, int32_t(NumeroBolas));
    if (BolaFutbol) Enviar(llamadas::kEstadoFutbol, BolaFutbol->activeSelf(), v(BolaFutbol->position()));
    int n = 0;
    for (tg::GameObject* o : world().objects()) {
        const auto* bola = o && o->tag() == "Bola" && o->networkId() ? o->GetComponent<Bola>() : nullptr;
        const PlayerCtrl* lado = bola ? bola->playerCtrl.get() : nullptr;
        if (!lado) continue;
        Enviar(llamadas::kEstadoBola, int32_t(o->networkId()), int32_t(lado == player1.get() ? 1 : 2),
               v(o->position()), v(bola->PosInicial), bola->Posicionada, o->activeSelf());
        ++n;
    }
    Enviar(llamadas::kFinEstado, int32_t(n));
    Log("Estado del partido enviado");
}

PlayerCtrl* ControladorPartido::LadoNumero(int lado) const {
    return lado == 1 ? player1.get() : lado == 2 ? player2.get() : nullptr;
}

namespace {
// A spot of the snapshot: finite, and no further from the table than the balls that wait beside it.
bool PuntoSano(const tg::net::NetVec3& p, tg::Vec3& out) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    out = {std::clamp(p.x, -mesa::kLargo, mesa::kLargo), std::clamp(p.y, -10.f, 10.f),
           std::clamp(p.z, -mesa::kAncho, mesa::kAncho)};
    return true;
}
}  // namespace

void ControladorPartido::EstadoPartido(int turno, bool iniciado, bool posicionadas, bool p1Pos, bool p2Pos,
                                       int goles1, int goles2, int anteriores1, int anteriores2, bool doble1,
                                       bool doble2, bool favor1, bool favor2, int numeroBolas) {
    if (!estadoEsperado_ || !player1 || !player2) return;
    if (iniciado && !PartidoIniciado) {
        // Play started while this client was away.
        EmpezarJuego();
        Mostrar(ColocarBolaBtn, false);
        if (ColocaJugadorText) ColocaJugadorText->gameObject().SetActive(false);
        PartidoIniciado = true;
    }
    if (PlayerCtrl* activo = LadoNumero(turno)) playerActivo = activo;
    BolasPosicionadas = posicionadas;
    Player1BolasPos = p1Pos;
    Player2BolasPos = p2Pos;
    const int g1 = std::clamp(goles1, 0, GolesParaGanar), g2 = std::clamp(goles2, 0, GolesParaGanar);
    player1->GolesActuales = g1;
    player2->GolesActuales = g2;
    player1->golesAnteriores = std::clamp(anteriores1, 0, g1);
    player2->golesAnteriores = std::clamp(anteriores2, 0, g2);
    player1->DobleTurno = doble1;
    player2->DobleTurno = doble2;
    // A side's own re-placement after a rival's foul is carried out by its own ball's entry below.
    for (PlayerCtrl* p : {player1.get(), player2.get()})
        if (p != playerCtrlID.get()) p->FaltaAFavor = p == player1.get() ? favor1 : favor2;
    if (playerCtrlID && !(playerCtrlID == player1 ? favor1 : favor2)) playerCtrlID->FaltaAFavor = false;
    favorPropio_ = playerCtrlID && (playerCtrlID == player1 ? favor1 : favor2);
    if (numeroBolas >= 1 && numeroBolas <= kMaxBolasPorLado) NumeroBolas = numeroBolas;
}

void ControladorPartido::EstadoFutbol(bool activo, const tg::net::NetVec3& posicion) {
    tg::Vec3 p;
    if (!estadoEsperado_ || !BolaFutbol || !PuntoSano(posicion, p)) return;
    BolaFutbol->SetActive(activo);
    if (auto* body = BolaFutbol->GetComponent<tg::Body>()) body->Halt();
    BolaFutbol->SetPosition(p);
    if (auto* col = BolaFutbol->GetComponent<tg::SphereCollider>()) col->SetEnabled(true);
}

void ControladorPartido::EstadoBola(int id, int lado, const tg::net::NetVec3& posicion,
                                    const tg::net::NetVec3& inicial, bool posicionada, bool activa) {
    tg::Vec3 p, p0;
    if (!estadoEsperado_ || bolasEstado_ >= EnlaceRed::kMaxBolasEnRed) return;
    tg::GameObject* o = id > red::kBolaFutbol ? world().FindByNetworkId(uint32_t(id)) : nullptr;
    auto* bola = o && o->tag() == "Bola" ? o->GetComponent<Bola>() : nullptr;
    PlayerCtrl* dueno = LadoNumero(lado);
    if (!bola || !dueno || !PuntoSano(posicion, p) || !PuntoSano(inicial, p0)) {
        Log("EstadoBola rechazado");
        return;
    }
    // A ball keeps the side it has; a copy made while this client was away learns it here (never
    // this client's own side, whose balls it made itself).
    if (!bola->playerCtrl && dueno != playerCtrlID.get()) bola->playerCtrl = dueno;
    if (bola->playerCtrl.get() != dueno) {
        Log("EstadoBola rechazado");
        return;
    }
    ++bolasEstado_;
    o->SetActive(activa);
    if (auto* body = o->GetComponent<tg::Body>()) body->Halt();
    o->SetPosition(p);
    bola->PosInicial = p0;
    if (dueno != playerCtrlID.get()) {
        bola->Posicionada = posicionada;
        return;
    }
    // This client's own ball: its placement is its own to know, except the ball a rival's foul handed
    // back while this client was away, which waits to be placed again.
    // One shot can have handed back two (one in each goal): each that is not waiting yet joins the list.
    if (favorPropio_ && !posicionada && !dueno->EsperaColocarse(*o))
        if (auto* arco = Arco1 ? Arco1->GetComponentInChildren<Arco>(true) : nullptr)
            arco->DevolverAlDueno(*o, *bola, *dueno);
}

void ControladorPartido::FinEstado(int bolas) {
    if (!estadoEsperado_) return;
    if (bolas != bolasEstado_) Log("FinEstado: faltan bolas");
    const bool reportada = playerCtrlID == player1 ? Player1BolasPos : Player2BolasPos;
    estadoEsperado_ = reconectando_ = esperando_ = false;
    if (EnlaceRed* e = enlace()) e->EstadoAplicado();
    Mostrar(AvisoReconexion, false);
    Mostrar(AvisoEspera, false);
    BotonesDeEspera(false, true);
    Mostrar(GolCartel, false);
    Mostrar(SilbatoCartel, false);
    Log("Estado del partido recibido");
    ActualizarUI();
    if (PartidoIniciado) ControladorPartidoBase::ComprobarGanador();
    if (!terminado_) Retomar(reportada);
}

void ControladorPartido::Retomar(bool colocadaReportada) {
    if (!player1 || !player2 || !playerCtrlID) return;
    player1->gameObject().SetActive(false);
    player2->gameObject().SetActive(false);
    marcador::MostrarTodos({SliderPotencia, GolpearBolaBtn, CambiarBolaBtn, Vista3DBttn, EfectoBola}, false);
    if (!Activo()) {
        OcultarControlesDelPalo();
        return;
    }
    PlayerCtrl& propio = *playerCtrlID;
    propio.gameObject().SetActive(true);
    if (BolasPosicionadas && PartidoIniciado) {
        // The shot the drop cut short is struck again from where the table stands.
        propio.PrepararTiro();
        if (!Cam1 || !Cam1->activeSelf()) CambiarCamara();
        return;
    }
    if (propio.FaltaAFavor) {
        TurnoDeColocacion(propio);
        return;
    }
    if (!PartidoIniciado) {
        const bool p2 = &propio == player2.get();
        Mostrar(p2 ? Pl2ColliderPosicion : Pl1ColliderPosicion, false);
        Mostrar(p2 ? Pl1ColliderPosicion : Pl2ColliderPosicion, true);
    }
    // A ball put down in this turn whose turn never passed: its spot and the side's report go out
    // again and the turn ends as it would have.
    if (!propio.PuedoPosicionar) {
        propio.RetomarColocacion(colocadaReportada);
        Invoke("ComprobarInicio", 2.0);
    }
}

void ControladorPartido::FinDeEspera() {
    if (!esperando_) return;
    finDeEspera_ = 0.0;
    Log("Fin de la espera");
    Mostrar(AvisoEsperaBotones, true);
}

void ControladorPartido::TomarVictoria() {
    if (terminado_ || !playerCtrlID) return;
    Mostrar(AvisoEspera, false);
    LadoPartido* rival = Rival(*playerCtrlID);
    if (!rival) return;
    Declarar(*playerCtrlID, *rival);
    // A win taken during the placement: its prompt goes with the rest of the controls.
    if (ColocaJugadorText) ColocaJugadorText->gameObject().SetActive(false);
    // The final board says why the match ended: the rival left and this player took the win.
    if (tg::GameObject* titulo = Find("FinalTitulo"))
        if (auto* texto = titulo->GetComponent<tg::Text>()) {
            texto->SetBestFit(true, 20.f, 52.f);
            texto->SetText(rival->NombrePlayer + Mensaje(world(), " se fue: ganas por abandono",
                                                         " saiu: vitória por abandono",
                                                         " left: you win by walkover"));
        }
}

void ControladorPartido::DumpModo(nlohmann::json& out) const {
    auto numero = [&](const tg::Ref<PlayerCtrl>& p) {
        return !p ? 0 : p == player1 ? 1 : p == player2 ? 2 : 0;
    };
    out["online"] = {{"mySide", numero(playerCtrlID)},
                     {"numeroBolas", NumeroBolas},
                     {"partidoIniciado", PartidoIniciado},
                     {"player1BolasPos", Player1BolasPos},
                     {"player2BolasPos", Player2BolasPos},
                     {"materials", {MaterialPl1, MaterialPl2}},
                     {"waiting", esperando_}};
}

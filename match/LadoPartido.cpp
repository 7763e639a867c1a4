/*
 * Carries one side through its turn: placing balls, preparing a shot, striking, and carrying out
 * the verdict. EmpezarTiro makes the list and selection that AbrirTiro and Golpear work on, and
 * Golpear starts the timer that leads to ComprobarTurno. That step collects the score, the foul
 * flags and the balls' touch flags, lets JuzgarTiro decide, and then acts at once or through a
 * second timer. The flags are shared by all these steps, so they must be read before they are
 * cleared for the next shot.
 */
#include "LadoPartido.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Apuntado.h"
#include "BolaPartido.h"
#include "Colocacion.h"
#include "ControladorPartidoBase.h"
#include "Marcador.h"
#include "SliderPotenciaPartido.h"
#include "physics/Body.h"
#include "runtime/World.h"

namespace {
BolaPartido* BolaDe(const tg::ObjectRef& o) {
    return o ? o->GetComponent<BolaPartido>() : nullptr;
}
}  // namespace

LadoPartido::LadoPartido() {
    // Invoke and IsInvoking refer to these methods by string, so a renamed method needs the same
    // change here, in those calls and in TurnoPendiente.
    Method("ComprobarTurno", &LadoPartido::ComprobarTurno);
    Method("invokeGolInvalido", &LadoPartido::invokeGolInvalido);
    Method("invokeGolValido", &LadoPartido::invokeGolValido);
    Method("invokeEfectoBola", &LadoPartido::invokeEfectoBola);
}

void LadoPartido::invokeEfectoBola() {
    if (BolaPartido* bola = BolaDe(BolaSeleccionada)) bola->Efecto = false;
    efectoBolaY = efectoBolaX = 0.f;
}

bool LadoPartido::SacarBolaSeleccionada() {
    ControladorPartidoBase* c = Controlador();
    // Tested before the football is hidden, so a call made once this side's balls are all placed
    // leaves the football on the table.
    if (PlayerBolasPosicionadas || !c) return false;
    if (c->BolaFutbol) c->BolaFutbol->SetActive(false);
    if (!BolaSeleccionada) return false;
    BolaSeleccionada->SetActive(true);
    if (BolaPartido* bola = BolaDe(BolaSeleccionada)) bola->SetEnabled(true);
    if (FlechaBola) FlechaBola->SetPosition(BolaSeleccionada->position());
    return true;
}

void LadoPartido::DejarBolaSeleccionada() {
    if (BolaPartido* bola = BolaDe(BolaSeleccionada)) {
        bola->SetEnabled(true);
        bola->PosInicial = BolaSeleccionada->position();
        bola->Posicionada = true;
    }
}

void LadoPartido::SoltarBola() {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    // The ball must be marked as placed before the search below, or SeleccionarOtraEnEspera would
    // find this same ball waiting again.
    DejarBolaSeleccionada();
    if (FaltaAFavor) {
        // FaltaAFavor stays true on this path, because EsperaColocarse needs it to recognise the
        // balls still waiting.
        if (SeleccionarOtraEnEspera()) return;  // put down next, in this same turn
        PlayerBolasPosicionadas = true;
        FaltaAFavor = false;
        TrasRecolocar();
    } else if (!PlayerBolasPosicionadas) {
        c->PasarTurno();
        CambiarBola();
    }
}

void LadoPartido::TrasRecolocar() {
    ControladorPartidoBase* c = Controlador();
    c->Activar(*this);
    c->ConservarTurno();
}

bool LadoPartido::EsperaColocarse(const tg::GameObject& ball) const {
    const auto* bola = ball.GetComponent<BolaPartido>();
    return FaltaAFavor && bola && !bola->Posicionada &&
           std::any_of(BolasList.begin(), BolasList.end(),
                       [&ball](const tg::ObjectRef& b) { return b.get() == &ball; });
}

bool LadoPartido::SeleccionarOtraEnEspera() {
    // The search starts at the front of the list, not after the current ball, so a waiting ball
    // with a lower index is found too.
    for (size_t i = 0; i < BolasList.size(); ++i)
        if (BolasList[i] && EsperaColocarse(*BolasList[i])) {
            bolaIndice = int(i);
            AjustarIndice();
            return true;
        }
    return false;
}

void LadoPartido::AvanzarBola() {
    ++bolaIndice;
    // With three balls the index goes 0, 1, 2, and the next step wraps to 0 and marks the side as
    // placed. The size becomes an int before the subtraction, so an empty list compares with -1
    // and wraps as well.
    if (bolaIndice > int(BolasList.size()) - 1) {
        bolaIndice = 0;
        PlayerBolasPosicionadas = true;
    }
    AjustarIndice();
}

void LadoPartido::CambiarBola() {
    AvanzarBola();
    // While balls are still being placed, only the selection moves on; no shot is prepared.
    if (ControladorPartidoBase* c = Controlador(); c && c->BolasPosicionadas) PrepararTiro();
}

bool LadoPartido::PrepararTiroAMano(SliderPotenciaPartido* slider) {
    if (!EmpezarTiro()) return false;
    AbrirTiro(slider);
    return true;
}

void LadoPartido::AbrirTiro(SliderPotenciaPartido* slider) {
    MarcarTiro();
    efectoBolaY = efectoBolaX = 0.f;
    MostrarControlesDeTiro(slider);
}

void LadoPartido::GolpearConEfecto(int potencia, const tg::ObjectRef& extra) {
    // Spin on either axis counts as a shot with spin. With both at zero, Golpear neither marks the
    // ball nor starts the spin timer.
    Golpear(float(potencia), efectoBolaY != 0.f || efectoBolaX != 0.f);
    OcultarControlesDeTiro(extra);
}

void LadoPartido::Awake() {
    PaloTransform = Find("Palo");
    BolasEnMesaTransform = Find("BolasEnMesa");
}

void LadoPartido::ConstruirLista() {
    BolasList.clear();
    if (BolasEnMesaTransform)
        for (tg::GameObject* b : BolasEnMesaTransform->children())
            if (auto* bola = b->GetComponent<BolaPartido>(); bola && bola->Dueno() == this)
                BolasList.emplace_back(b);
    AjustarIndice();
}

void LadoPartido::AjustarIndice() {
    // An index of 2 kept from a list of three falls back to 0 when only two balls remain. An empty
    // list gives index 0 and an empty selection.
    if (bolaIndice < 0 || bolaIndice >= int(BolasList.size())) bolaIndice = 0;
    BolaSeleccionada = BolasList.empty() ? tg::ObjectRef() : BolasList[size_t(bolaIndice)];
}

int LadoPartido::BolasEnMesa() const {
    int n = 0;
    for (tg::GameObject* b : world().FindObjectsWithTag("Bola"))
        if (auto* bola = b->GetComponent<BolaPartido>(); bola && bola->Dueno() == this) ++n;
    return n;
}

bool LadoPartido::EmpezarTiro() {
    ControladorPartidoBase* c = Controlador();
    if (!c) return false;
    marcador::Mostrar(c->Arco1, true);
    marcador::Mostrar(c->Arco2, true);
    c->DetenerMesa();
    ListaParaTiro();
    if (BolasList.empty()) {
        // Every ball of this side has gone into a goal: there is nothing to strike.
        Log("Sin bolas");
        // The controller deals with the turn here, so a caller that gets false must not go on to
        // open the shot.
        c->TurnoSinBolas(*this);
        return false;
    }
    return true;
}

void LadoPartido::MarcarTiro() {
    ControladorPartidoBase* c = Controlador();
    if (FlechaBola && BolaSeleccionada) FlechaBola->SetPosition(BolaSeleccionada->position());
    if (IndicadorFutbol && c && c->BolaFutbol) IndicadorFutbol->SetPosition(c->BolaFutbol->position());
}

void LadoPartido::MostrarControlesDeTiro(SliderPotenciaPartido* slider) {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    marcador::MostrarTodos({c->SliderPotencia, c->GolpearBolaBtn, c->CambiarBolaBtn, c->Vista3DBttn,
                            c->EfectoBola, c->GirarIzqBtn, c->GirarDrchBtn},
                           true);
    if (tg::GameObject* handle = Find("HandleJoystick")) handle->SetLocalPosition({0.f, 0.f, 0.f});
    marcador::Mostrar(c->LineaDePuntos, true);
    marcador::Mostrar(c->FlechaEfectoIzq, false);
    marcador::Mostrar(c->FlechaEfectoDrch, false);
    if (slider) slider->Rearmar();
    if (PaloTransform) {
        // The cue's first child is shown only with a ball selected, so no cue appears without one
        // to strike.
        if (BolaSeleccionada) PaloTransform->SetPosition(BolaSeleccionada->position());
        if (tg::GameObject* visible = PaloTransform->child(0))
            visible->SetActive(BolaSeleccionada.get() != nullptr);
    }
    marcador::Mostrar(c->BotonGuardar, true);
}

void LadoPartido::OcultarControlesDeTiro(const tg::ObjectRef& extra) {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    // The cue's turn buttons go too: until the next shot is prepared there is no cue to turn.
    marcador::MostrarTodos({c->CambiarBolaBtn, c->Vista3DBttn, c->EfectoBola, c->SliderPotencia,
                            c->GolpearBolaBtn, c->BotonGuardar, c->GirarIzqBtn, c->GirarDrchBtn},
                           false);
    marcador::Mostrar(extra, false);
    c->QuitarCartelSaque();
}

void LadoPartido::Golpear(float fuerza, bool conEfecto) {
    // Saved before the force is applied, so a later GolesActuales above this value means that this
    // shot scored.
    golesAnteriores = GolesActuales;
    if (auto* body = BolaSeleccionada ? BolaSeleccionada->GetComponent<tg::Body>() : nullptr) {
        const tg::Vec3 forward = PaloTransform ? PaloTransform->forward() : tg::kForward;
        body->AddForce(forward * fuerza, tg::ForceMode::Force);
    }
    if (conEfecto) {
        if (BolaPartido* bola = BolaDe(BolaSeleccionada)) bola->Efecto = true;
        Invoke("invokeEfectoBola", 1.5);
    }
    apuntado::TrasGolpe(PaloTransform.get(), AudioSource1.get(), TacoClip, FlechaBola.get(),
                        IndicadorFutbol.get());
    // Started even when no ball received the force, so the turn still reaches a judgement.
    Invoke("ComprobarTurno", 6.0);
}

// Read from the timers instead of a separate flag. After a foul, ComprobarTurno is pending up to
// second 6 and invokeGolInvalido from then to second 8.
bool LadoPartido::TurnoPendiente() const {
    return IsInvoking("ComprobarTurno") || IsInvoking("invokeGolValido") || IsInvoking("invokeGolInvalido");
}

void LadoPartido::ComprobarTurno() {
    ControladorPartidoBase* c = Controlador();
    if (!c || !AntesDeJuzgar()) return;
    // Any rebuild comes before the loop, because both the touch search and the later clearing of
    // the touch flags go through BolasList.
    if (!GolInvalido && ReconstruirAlJuzgar()) ConstruirLista();
    bool tocoBalon = false;
    for (const tg::ObjectRef& b : BolasList)
        if (BolaPartido* bola = BolaDe(b); bola && bola->TocoBalon) tocoBalon = true;
    const Veredicto v = JuzgarTiro({.golEnContra = GolEnContra,
                                    .falta = GolInvalido,
                                    .tocoBalon = tocoBalon,
                                    .golesAntes = golesAnteriores,
                                    .golesAhora = GolesActuales,
                                    .dobleTurno = DobleTurno,
                                    .modo = Modo(),
                                    .idioma = IdiomaDelJuicio(),
                                    .nombre = NombrePlayer});
    // There is no return after the kick-off: an own goal still has its touch flags cleared and its
    // turn settled below.
    if (v.saqueAhora) {
        GolEnContra = false;
        DobleTurno = false;
        SaqueAlJuzgar();
        Log("Gol en Contra comprobado");
    }
    if (!v.textoFalta.empty()) {
        // Raised while FaltaAlJuzgar runs, then lowered in the foul branch below, once the verdict
        // has been taken.
        GolInvalido = true;
        FaltaAlJuzgar(v.textoFalta);
    }
    // Cleared only after JuzgarTiro has had its facts; a touch left set would count as a touch by
    // the next shot.
    for (const tg::ObjectRef& b : BolasList)
        if (BolaPartido* bola = BolaDe(b)) {
            bola->TocoBalon = false;
            bola->TocoBola = false;
        }
    DobleTurno = false;  // used up, dropped by a goal or a foul, or never there
    // The foul branch leaves golesAnteriores alone, because invokeGolInvalido compares against it:
    // struck at 2 and now 3, the goal comes off again. The clean goal branch raises it to 3, so
    // the goal stands.
    if (v.falta) {
        GolInvalido = false;
        Invoke("invokeGolInvalido", v.espera);
    } else if (v.saqueLuego) {
        golesAnteriores = GolesActuales;
        Invoke("invokeGolValido", v.espera);
    } else {
        SeguirTurno(v.turno == Veredicto::Turno::Conservar);
    }
}

// This step and the ones like it use the controller untested, since the judgement methods here
// return early when there is none.
void LadoPartido::SaqueAlJuzgar() {
    Controlador()->SaqueDelMedio();
}

void LadoPartido::FaltaAlJuzgar(const std::string& texto) {
    Controlador()->MostrarFalta(texto);
}

void LadoPartido::SeguirTurno(bool conservar) {
    ControladorPartidoBase* c = Controlador();
    if (conservar)
        c->ConservarTurno();
    else
        c->PasarTurno();
}

IdiomaMensaje LadoPartido::IdiomaDelJuicio() const {
    return IdiomaDeMensajes(world());
}

void LadoPartido::QuitarGol() {
    ControladorPartidoBase* c = Controlador();
    --GolesActuales;
    if (c->GolCartel) c->GolCartel->SetActive(false);
    GolAnulado();
}

void LadoPartido::SacarFutbol() {
    ControladorPartidoBase* c = Controlador();
    // A football left in a net would count at once when the goals come back on for the next shot.
    if (colocacion::SacarFutbolDelArco(world(), c->BolaFutbol.get())) Log("Balon al centro");
}

void LadoPartido::invokeGolInvalido() {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    if (GolesActuales > golesAnteriores) QuitarGol();
    SacarFutbol();
    // No kick-off follows a foul to bring the balls back: one that this shot sent into a goal already
    // switched off (after the football, or a rival's ball) lies there still, and is judged now with this
    // shot, by the rule of a live goal, before the goals come back on for the next. This foul is being
    // carried out: it leaves none behind for this side's next shot.
    if (c->JuzgarBolasEnArcos()) GolInvalido = false;
    // Last, because it hands over the turn: the score, the football and the balls in the goals
    // must be settled before the rival's shot.
    PasarTrasFalta();
}

void LadoPartido::invokeGolValido() {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    // Uses the same kick-off step as an own goal, so a mode that overrides it changes both. The
    // turn then passes, whatever double turn the scorer had.
    SaqueAlJuzgar();
    SeguirTurno(false);
}

void LadoPartido::DumpState(nlohmann::json& entry) const {
    entry["player"] = {{"name", NombrePlayer}, {"score", GolesActuales}, {"bolaIndice", bolaIndice}};
}

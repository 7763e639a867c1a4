/*
 * Takes one side of a local match through placing its balls and then through its shots. During
 * placement Update keeps the selected ball shown and under the touch handler, SoltarBola fixes its
 * spot and passes the turn, and CambiarBola steps to the next until the index wraps, which marks
 * the side as placed. From then on PrepararTiro rebuilds the ball list and the controls before a
 * shot, and GolpearBola strikes. The match controller holds the side to move and the shared
 * buttons, so Awake has to find it before the rest can work.
 */
#include "PlayerCtrlEntrenamiento.h"

#include <nlohmann/json.hpp>

#include "Apuntado.h"
#include "BolaEntrenamiento.h"
#include "Colocacion.h"
#include "ControladorPartidoEntrenamiento.h"
#include "HandlerTouchEntrenamiento.h"
#include "Marcador.h"
#include "SliderPotenciaEntrenamiento.h"
#include "audio/AudioSource.h"
#include "physics/Body.h"
#include "runtime/World.h"
#include "settings/IdiomaMensajes.h"
#include "ui/Button.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace {
BolaEntrenamiento* BolaDe(const tg::ObjectRef& o) {
    return o ? o->GetComponent<BolaEntrenamiento>() : nullptr;
}

using marcador::Mostrar;
}  // namespace

PlayerCtrlEntrenamiento::PlayerCtrlEntrenamiento() {
    Method("invokeEfectoBola", &PlayerCtrlEntrenamiento::invokeEfectoBola);
}

void PlayerCtrlEntrenamiento::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido"))
        CtrlPartido = c->GetComponent<ControladorPartidoEntrenamiento>();
    // Controlador() answers from CtrlPartido, so the reference is filled before the base class
    // wakes.
    LadoPartido::Awake();
}

void PlayerCtrlEntrenamiento::Start() {
    ConstruirLista();
}

void PlayerCtrlEntrenamiento::Update(float) {
    if (!CtrlPartido || CtrlPartido->BolasPosicionadas || PlayerBolasPosicionadas) return;
    if (CtrlPartido->playerActivo != this) return;
    PosicionarBola();
}

void PlayerCtrlEntrenamiento::PosicionarBola() {
    if (PlayerBolasPosicionadas || !CtrlPartido) return;
    // The football is out of play for as long as a ball is being placed.
    if (CtrlPartido->BolaFutbol) CtrlPartido->BolaFutbol->SetActive(false);
    if (!BolaSeleccionada) return;
    BolaSeleccionada->SetActive(true);
    if (auto* bola = BolaDe(BolaSeleccionada)) bola->SetEnabled(true);
    if (FlechaBola) FlechaBola->SetPosition(BolaSeleccionada->position());
    if (_HandlerTouch) _HandlerTouch->posicionarBola(*BolaSeleccionada);
}

// Two cases end a placement. A ball put down again after a foul keeps the turn with this side and
// uses up FaltaAFavor; a ball of the opening placement passes the turn and selects the next one.
// With neither case, only the ball's spot is recorded.
void PlayerCtrlEntrenamiento::SoltarBola() {
    if (!CtrlPartido) return;
    if (BolaEntrenamiento* bola = BolaDe(BolaSeleccionada)) {
        bola->SetEnabled(true);
        bola->PosInicial = BolaSeleccionada->position();
        bola->Posicionada = true;
    }
    if (FaltaAFavor) {
        PlayerBolasPosicionadas = true;
        FaltaAFavor = false;
        CtrlPartido->playerActivo = this;
        CtrlPartido->ConservarTurno();
    } else if (!PlayerBolasPosicionadas) {
        // The turn passes before CambiarBola, which may raise PlayerBolasPosicionadas on the last
        // ball.
        CtrlPartido->PasarTurno();
        CambiarBola();
    }
}

void PlayerCtrlEntrenamiento::CambiarBola() {
    ++bolaIndice;
    // With five balls, index 4 steps to 5, which is past 4, so it returns to 0 and the side counts
    // as placed. The cast to int makes the limit -1 for an empty list; an unsigned size would wrap
    // to a huge number.
    if (bolaIndice > int(BolasList.size()) - 1) {
        bolaIndice = 0;
        PlayerBolasPosicionadas = true;
    }
    BolaSeleccionada = BolasList.empty() ? tg::ObjectRef() : BolasList[size_t(bolaIndice)];
    // Once play is on, changing ball prepares the shot afresh, so the spin and power already
    // chosen go back to 0.
    if (CtrlPartido && CtrlPartido->BolasPosicionadas) PrepararTiro();
}

void PlayerCtrlEntrenamiento::PrepararTiro() {
    ControladorPartidoEntrenamiento* c = CtrlPartido.get();
    if (!c) return;
    Mostrar(c->Arco1, true);
    Mostrar(c->Arco2, true);
    c->DetenerMesa();
    // Rebuilt for every shot, since balls may have left the table since the last one.
    BolasList.clear();
    for (tg::GameObject* b : FindObjectsWithTag("Bola"))
        if (auto* bola = b->GetComponent<BolaEntrenamiento>(); bola && bola->playerCtrl == this)
            BolasList.emplace_back(b);
    // Has to follow the rebuild: an index of 4 would be past the end once three balls are left.
    AjustarIndice();
    if (BolasList.empty()) {
        // Every ball of this player has gone into a goal: there is nothing to strike.
        Log("Sin bolas");
        c->TurnoSinBolas(*this);
        // Leaves before any strike control is shown.
        return;
    }
    if (FlechaBola && BolaSeleccionada) FlechaBola->SetPosition(BolaSeleccionada->position());
    if (IndicadorFutbol && c->BolaFutbol) IndicadorFutbol->SetPosition(c->BolaFutbol->position());
    Mostrar(c->SliderPotencia, true);
    Mostrar(c->GolpearBolaBtn, true);
    Mostrar(c->CambiarBolaBtn, true);
    Mostrar(c->Vista3DBttn, true);
    Mostrar(c->EfectoBola, true);
    Mostrar(c->GirarIzqBtn, true);
    Mostrar(c->GirarDrchBtn, true);
    if (tg::GameObject* handle = Find("HandleJoystick")) handle->SetLocalPosition({0.f, 0.f, 0.f});
    // GolpearBola reads these two to decide whether the shot has spin, so values left from the
    // last shot would bend this one.
    efectoBolaY = efectoBolaX = 0.f;
    Mostrar(c->LineaDePuntos, true);
    Mostrar(c->FlechaEfectoIzq, false);
    Mostrar(c->FlechaEfectoDrch, false);
    // The last strike switched the button off; without this it would stay off.
    if (SliderPot) SliderPot->Rearmar();
    if (PaloTransform) {
        if (BolaSeleccionada) PaloTransform->SetPosition(BolaSeleccionada->position());
        // The cue's visible part is its first child, shown only while there is a ball to strike.
        if (tg::GameObject* visible = PaloTransform->child(0))
            visible->SetActive(BolaSeleccionada.get() != nullptr);
    }
    Mostrar(c->BotonGuardar, true);
    Log("Preparar Tiro");
}

void PlayerCtrlEntrenamiento::GolpearBola(int potencia) {
    ControladorPartidoEntrenamiento* c = CtrlPartido.get();
    if (!c || !BolaSeleccionada) return;
    // Spin on either axis is enough to make it a spin shot.
    Golpear(float(potencia), efectoBolaY != 0.f || efectoBolaX != 0.f);
    // With these hidden the player cannot strike again, change ball or save until PrepararTiro
    // shows them for a later shot.
    marcador::MostrarTodos({c->CambiarBolaBtn, c->Vista3DBttn, c->EfectoBola, c->SliderPotencia,
                            c->GolpearBolaBtn, c->BotonGuardar},
                           false);
    c->QuitarCartelSaque();
}

void PlayerCtrlEntrenamiento::invokeEfectoBola() {
    if (auto* bola = BolaDe(BolaSeleccionada)) bola->Efecto = false;
    efectoBolaY = efectoBolaX = 0.f;
}

ControladorPartidoBase* PlayerCtrlEntrenamiento::Controlador() const {
    return CtrlPartido.get();
}

void PlayerCtrlEntrenamiento::PasarTrasFalta() {
    ControladorPartidoEntrenamiento* c = CtrlPartido.get();
    c->PasarTurno();
    // Read after the turn has passed, so the double turn goes to the side now to move and not to
    // the one that fouled.
    if (c->playerActivo) c->playerActivo->DobleTurno = true;
}

void PlayerCtrlEntrenamiento::GolAnulado() {
    Log("Gol anulado");
}

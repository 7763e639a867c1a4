/*
 * Runs one local player's side, from placing balls to striking them. Update drives the placement,
 * while the shot steps prepare the ball list and strike through the shared LadoPartido code. Both
 * players share one match controller, whose playerActivo decides who may act.
 */
#include "PlayerCtrlEntrenamiento.h"

#include <nlohmann/json.hpp>

#include "BolaEntrenamiento.h"
#include "ControladorPartidoEntrenamiento.h"
#include "HandlerTouchEntrenamiento.h"
#include "SliderPotenciaEntrenamiento.h"
#include "audio/AudioSource.h"
#include "match/Apuntado.h"
#include "match/Colocacion.h"
#include "match/Marcador.h"
#include "physics/Body.h"
#include "runtime/World.h"
#include "settings/IdiomaMensajes.h"
#include "ui/Button.h"
#include "ui/Slider.h"
#include "ui/Text.h"

PlayerCtrlEntrenamiento::PlayerCtrlEntrenamiento() = default;

void PlayerCtrlEntrenamiento::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido"))
        CtrlPartido = c->GetComponent<ControladorPartidoEntrenamiento>();
    LadoPartido::Awake();
}

void PlayerCtrlEntrenamiento::Start() {
    ConstruirLista();
}

void PlayerCtrlEntrenamiento::Update(float) {
    // Placement ends for this player once their own balls are down, and for both once the
    // controller's flag is set.
    if (!CtrlPartido || CtrlPartido->BolasPosicionadas || PlayerBolasPosicionadas) return;
    if (CtrlPartido->playerActivo != this) return;
    PosicionarBola();
}

void PlayerCtrlEntrenamiento::PosicionarBola() {
    if (!SacarBolaSeleccionada()) return;
    if (_HandlerTouch) _HandlerTouch->posicionarBola(*BolaSeleccionada);
}

void PlayerCtrlEntrenamiento::ListaParaTiro() {
    // The list is rebuilt from the scene, so balls that have left the table drop out; the index is
    // adjusted afterwards, against the new list.
    BolasList.clear();
    for (tg::GameObject* b : FindObjectsWithTag("Bola"))
        if (auto* bola = b->GetComponent<BolaEntrenamiento>(); bola && bola->playerCtrl == this)
            BolasList.emplace_back(b);
    AjustarIndice();
}

void PlayerCtrlEntrenamiento::PrepararTiro() {
    if (PrepararTiroAMano(SliderPot.get())) Log("Preparar Tiro");
}

void PlayerCtrlEntrenamiento::GolpearBola(int potencia) {
    if (!CtrlPartido || !BolaSeleccionada) return;
    GolpearConEfecto(potencia);
}

ControladorPartidoBase* PlayerCtrlEntrenamiento::Controlador() const {
    return CtrlPartido.get();
}

void PlayerCtrlEntrenamiento::PasarTrasFalta() {
    ControladorPartidoEntrenamiento* c = CtrlPartido.get();
    // playerActivo is read only after the turn has passed: if Player1 fouls, Player2 is active by
    // then and gets the double turn. Setting the flag first would reward the offender.
    c->PasarTurno();
    if (c->playerActivo) c->playerActivo->DobleTurno = true;
}

void PlayerCtrlEntrenamiento::GolAnulado() {
    Log("Gol anulado");
}

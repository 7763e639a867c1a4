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
    if (CtrlPartido->BolaFutbol) CtrlPartido->BolaFutbol->SetActive(false);
    if (!BolaSeleccionada) return;
    BolaSeleccionada->SetActive(true);
    if (auto* bola = BolaDe(BolaSeleccionada)) bola->SetEnabled(true);
    if (FlechaBola) FlechaBola->SetPosition(BolaSeleccionada->position());
    if (_HandlerTouch) _HandlerTouch->posicionarBola(*BolaSeleccionada);
}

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
        CtrlPartido->PasarTurno();
        CambiarBola();
    }
}

void PlayerCtrlEntrenamiento::CambiarBola() {
    ++bolaIndice;
    if (bolaIndice > int(BolasList.size()) - 1) {
        bolaIndice = 0;
        PlayerBolasPosicionadas = true;
    }
    BolaSeleccionada = BolasList.empty() ? tg::ObjectRef() : BolasList[size_t(bolaIndice)];
    if (CtrlPartido && CtrlPartido->BolasPosicionadas) PrepararTiro();
}

void PlayerCtrlEntrenamiento::ListaParaTiro() {
    BolasList.clear();
    for (tg::GameObject* b : FindObjectsWithTag("Bola"))
        if (auto* bola = b->GetComponent<BolaEntrenamiento>(); bola && bola->playerCtrl == this)
            BolasList.emplace_back(b);
    AjustarIndice();
}

void PlayerCtrlEntrenamiento::PrepararTiro() {
    if (!EmpezarTiro()) return;
    MarcarTiro();
    efectoBolaY = efectoBolaX = 0.f;
    MostrarControlesDeTiro(SliderPot.get());
    Log("Preparar Tiro");
}

void PlayerCtrlEntrenamiento::GolpearBola(int potencia) {
    ControladorPartidoEntrenamiento* c = CtrlPartido.get();
    if (!c || !BolaSeleccionada) return;
    Golpear(float(potencia), efectoBolaY != 0.f || efectoBolaX != 0.f);
    OcultarControlesDeTiro();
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
    if (c->playerActivo) c->playerActivo->DobleTurno = true;
}

void PlayerCtrlEntrenamiento::GolAnulado() {
    Log("Gol anulado");
}

#include "LadoUnJugador.h"

#include <nlohmann/json.hpp>

#include "BolaUnJugador.h"
#include "CtrlPartidoUnJugador.h"
#include "frontend/IdiomaMensajes.h"
#include "match/Colocacion.h"
#include "match/Marcador.h"
#include "runtime/World.h"

LadoUnJugador::LadoUnJugador() {
    Method("ComprobarTurno", &LadoUnJugador::ComprobarTurno);
    Method("invokeGolInvalido", &LadoUnJugador::invokeGolInvalido);
    Method("invokeGolValido", &LadoUnJugador::invokeGolValido);
}

void LadoUnJugador::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
    PaloTransform = Find("Palo");
    BolasEnMesaTransform = Find("BolasEnMesa");
}

LadoUnJugador* LadoUnJugador::Rival() const {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c) return nullptr;
    LadoUnJugador* humano = c->Humano();
    LadoUnJugador* bot = c->Bot();
    return this == humano ? bot : this == bot ? humano : nullptr;
}

void LadoUnJugador::ConstruirLista() {
    BolasList.clear();
    if (BolasEnMesaTransform)
        for (tg::GameObject* b : BolasEnMesaTransform->children())
            if (auto* bola = b->GetComponent<BolaUnJugador>();
                bola && bola->playerCtrl.get() == &gameObject())
                BolasList.emplace_back(b);
    AjustarIndice();
}

void LadoUnJugador::AjustarIndice() {
    if (bolaIndice < 0 || bolaIndice >= int(BolasList.size())) bolaIndice = 0;
    BolaSeleccionada = BolasList.empty() ? tg::ObjectRef() : BolasList[size_t(bolaIndice)];
}

bool LadoUnJugador::SacarBolaSeleccionada() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (PlayerBolasPosicionadas || !c) return false;
    if (c->BolaFutbol) c->BolaFutbol->SetActive(false);
    if (!BolaSeleccionada) return false;
    BolaSeleccionada->SetActive(true);
    if (auto* bola = BolaSeleccionada->GetComponent<BolaUnJugador>()) bola->SetEnabled(true);
    if (FlechaBola) FlechaBola->SetPosition(BolaSeleccionada->position());
    return true;
}

void LadoUnJugador::DejarBolaSeleccionada() {
    if (!BolaSeleccionada) return;
    if (auto* bola = BolaSeleccionada->GetComponent<BolaUnJugador>()) {
        bola->SetEnabled(true);
        bola->PosInicial = BolaSeleccionada->position();
        bola->Posicionada = true;
    }
}

bool LadoUnJugador::EmpezarTiro() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c) return false;
    marcador::Mostrar(c->Arco1, true);
    marcador::Mostrar(c->Arco2, true);
    c->DetenerMesa();
    c->RecogerBolasFuera();
    ConstruirLista();
    if (BolasList.empty()) {
        // Every ball of this side has gone into a goal: there is nothing to strike.
        Log("Sin bolas");
        c->TurnoSinBolas(*this);
        return false;
    }
    return true;
}

void LadoUnJugador::MarcarTiro() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (FlechaBola && BolaSeleccionada) FlechaBola->SetPosition(BolaSeleccionada->position());
    if (IndicadorFutbol && c && c->BolaFutbol) IndicadorFutbol->SetPosition(c->BolaFutbol->position());
}

void LadoUnJugador::AvanzarBola() {
    ++bolaIndice;
    if (bolaIndice > int(BolasList.size()) - 1) {
        bolaIndice = 0;
        PlayerBolasPosicionadas = true;
    }
    AjustarIndice();
}

int LadoUnJugador::BolasEnMesa() const {
    int n = 0;
    for (tg::GameObject* b : world().FindObjectsWithTag("Bola"))
        if (auto* bola = b->GetComponent<BolaUnJugador>(); bola && bola->playerCtrl.get() == &gameObject())
            ++n;
    return n;
}

void LadoUnJugador::ComprobarTurno() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c) return;
    // Every judgement starts with the winner check; a finished match judges nothing more.
    c->ComprobarGanador();
    if (c->partidoTerminado()) return;
    if (GolEnContra) {
        GolEnContra = false;
        DobleTurno = false;
        c->SaqueDelMedio();
        Log("Gol en Contra comprobado");
    }
    if (!GolInvalido) {
        if (ReconstruirAlJuzgar()) ConstruirLista();
        bool tocoBalon = false;
        for (const tg::ObjectRef& b : BolasList)
            if (auto* bola = b ? b->GetComponent<BolaUnJugador>() : nullptr; bola && bola->TocoBalon)
                tocoBalon = true;
        if (!tocoBalon) {
            GolInvalido = true;
            c->MostrarFalta(NombrePlayer + Mensaje(world(), " no toca el balon", " não toca na bola",
                                                   " does not touch the ball"));
        }
    }
    for (const tg::ObjectRef& b : BolasList)
        if (auto* bola = b ? b->GetComponent<BolaUnJugador>() : nullptr) {
            bola->TocoBalon = false;
            bola->TocoBola = false;
        }
    if (GolInvalido) {
        DobleTurno = false;
        GolInvalido = false;
        Invoke("invokeGolInvalido", 2.0);
        return;
    }
    if (GolesActuales <= golesAnteriores) {
        if (DobleTurno) {
            DobleTurno = false;
            c->ConservarTurno();
        } else {
            c->PasarTurno();
        }
        return;
    }
    DobleTurno = false;
    golesAnteriores = GolesActuales;
    Invoke("invokeGolValido", 2.0);
}

void LadoUnJugador::invokeGolInvalido() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c) return;
    if (golesAnteriores < GolesActuales) {
        --GolesActuales;
        if (c->GolCartel) c->GolCartel->SetActive(false);
    }
    // A football left in a net would count at once when the goals come back on for the next shot.
    if (colocacion::SacarFutbolDelArco(world(), c->BolaFutbol.get())) Log("Balon al centro");
    if (LadoUnJugador* rival = Rival()) rival->DobleTurno = true;
    c->PasarTurno();
}

void LadoUnJugador::invokeGolValido() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c) return;
    c->SaqueDelMedio();
    c->PasarTurno();
}

void LadoUnJugador::DumpState(nlohmann::json& entry) const {
    entry["player"] = {{"name", NombrePlayer}, {"score", GolesActuales}, {"bolaIndice", bolaIndice}};
}

#include "LadoPartido.h"

#include <nlohmann/json.hpp>

#include "Apuntado.h"
#include "BolaPartido.h"
#include "Colocacion.h"
#include "ControladorPartidoBase.h"
#include "physics/Body.h"
#include "runtime/World.h"

namespace {
BolaPartido* BolaDe(const tg::ObjectRef& o) {
    return o ? o->GetComponent<BolaPartido>() : nullptr;
}
}  // namespace

LadoPartido::LadoPartido() {
    Method("ComprobarTurno", &LadoPartido::ComprobarTurno);
    Method("invokeGolInvalido", &LadoPartido::invokeGolInvalido);
    Method("invokeGolValido", &LadoPartido::invokeGolValido);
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
    if (bolaIndice < 0 || bolaIndice >= int(BolasList.size())) bolaIndice = 0;
    BolaSeleccionada = BolasList.empty() ? tg::ObjectRef() : BolasList[size_t(bolaIndice)];
}

int LadoPartido::BolasEnMesa() const {
    int n = 0;
    for (tg::GameObject* b : world().FindObjectsWithTag("Bola"))
        if (auto* bola = b->GetComponent<BolaPartido>(); bola && bola->Dueno() == this) ++n;
    return n;
}

void LadoPartido::Golpear(float fuerza, bool conEfecto) {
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
    Invoke("ComprobarTurno", 6.0);
}

void LadoPartido::ComprobarTurno() {
    ControladorPartidoBase* c = Controlador();
    if (!c || !AntesDeJuzgar()) return;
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
                                    .idioma = IdiomaDeMensajes(world()),
                                    .nombre = NombrePlayer});
    if (v.saqueAhora) {
        GolEnContra = false;
        DobleTurno = false;
        c->SaqueDelMedio();
        Log("Gol en Contra comprobado");
    }
    if (!v.textoFalta.empty()) {
        GolInvalido = true;
        c->MostrarFalta(v.textoFalta);
    }
    for (const tg::ObjectRef& b : BolasList)
        if (BolaPartido* bola = BolaDe(b)) {
            bola->TocoBalon = false;
            bola->TocoBola = false;
        }
    DobleTurno = false;  // used up, dropped by a goal or a foul, or never there
    if (v.falta) {
        GolInvalido = false;
        Invoke("invokeGolInvalido", v.espera);
    } else if (v.saqueLuego) {
        golesAnteriores = GolesActuales;
        Invoke("invokeGolValido", v.espera);
    } else if (v.turno == Veredicto::Turno::Conservar) {
        c->ConservarTurno();
    } else {
        c->PasarTurno();
    }
}

void LadoPartido::invokeGolInvalido() {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    if (GolesActuales > golesAnteriores) {
        --GolesActuales;
        if (c->GolCartel) c->GolCartel->SetActive(false);
        GolAnulado();
    }
    // A football left in a net would count at once when the goals come back on for the next shot.
    if (colocacion::SacarFutbolDelArco(world(), c->BolaFutbol.get())) Log("Balon al centro");
    PasarTrasFalta();
}

void LadoPartido::invokeGolValido() {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    c->SaqueDelMedio();
    c->PasarTurno();
}

void LadoPartido::DumpState(nlohmann::json& entry) const {
    entry["player"] = {{"name", NombrePlayer}, {"score", GolesActuales}, {"bolaIndice", bolaIndice}};
}

#include "PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <sstream>

#include "BolaUnJugador.h"
#include "BusquedaTiro.h"
#include "CartelPensando.h"
#include "ColocacionBot.h"
#include "CtrlPartidoUnJugador.h"
#include "HandlerTouchUnJugador.h"
#include "ReferenciaFutbol.h"
#include "SliderPotenciaUnJugador.h"
#include "audio/AudioSource.h"
#include "game/ControladorJuego.h"
#include "match/Apuntado.h"
#include "match/Marcador.h"
#include "match/MedidasMesa.h"
#include "physics/Body.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"
#include "runtime/World.h"
#include "ui/Slider.h"

namespace {
using marcador::Mostrar;

// The side the computer plays in the shot simulator: it defends the goal at +x.
constexpr int kLadoBot = 1;

// `v` turned by `grados` about the vertical.
tg::Vec3 GirarEnMesa(tg::Vec3 v, float grados) {
    const float a = glm::radians(grados), c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.z * s, v.y, v.x * s + v.z * c};
}
}  // namespace

PlayerBot::PlayerBot() {
    Method("invokeSoltarBola", &PlayerBot::invokeSoltarBola);
    Method("GolpearBola", &PlayerBot::GolpearBola);
}

PlayerBot::~PlayerBot() = default;

void PlayerBot::Awake() {
    LadoUnJugador::Awake();
    // The level is taken when the computer's object first wakes: a resumed match can start with its
    // shot before its first frame.
    if (tg::GameObject* gc = FindWithTag("GameController"))
        if (auto* juego = gc->GetComponent<ControladorJuego>()) Nivel = juego->Nivel;
}

int PlayerBot::PresupuestoEnJuego() const {
    if (Presupuesto >= 0) return Presupuesto;
    switch (Nivel) {
        case NivelUnJugador::Facil:
            return 0;
        case NivelUnJugador::Normal:
            return kPresupuestoNormal;
        case NivelUnJugador::Dificil:
            return kPresupuestoDificil;
        case NivelUnJugador::Experto:
            return kPresupuestoExperto;
    }
    return 0;
}

float PlayerBot::DesvioEnJuego() const {
    if (DesvioGrados >= 0.f) return DesvioGrados;
    return Nivel == NivelUnJugador::Dificil  ? kDesvioDificil
           : Nivel == NivelUnJugador::Normal ? kDesvioNormal
                                             : 0.f;
}

float PlayerBot::PulsoEnJuego() const {
    if (PulsoFuerza >= 0.f) return PulsoFuerza;
    return Nivel == NivelUnJugador::Dificil  ? kPulsoDificil
           : Nivel == NivelUnJugador::Normal ? kPulsoNormal
                                             : 0.f;
}

void PlayerBot::Start() {
    // A resumed match can wake us straight into a shot, whose preparation already built the list.
    if (BolasList.empty()) ConstruirLista();
    // The layout is drawn once per match and serves every placement, re-placements after fouls included.
    layout_ = world().random().Range(0, 3);
    const std::vector<tg::Vec3>& elegida = layout_ == 0   ? BolasPosList0
                                           : layout_ == 1 ? BolasPosList1
                                                          : BolasPosList2;
    BolasPosList.insert(BolasPosList.end(), elegida.begin(), elegida.end());
}

void PlayerBot::OnEnable() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c || c->BolasPosicionadas || PlayerBolasPosicionadas || c->playerActivo.get() != &gameObject())
        return;
    Mostrar(c->ColocarBolaBtn, false);
    Invoke("invokeSoltarBola", kEsperaColocar);
}

void PlayerBot::invokeSoltarBola() {
    PosicionarBola();
    if (CtrlPartido) CtrlPartido->SoltarBola();
    // A second ball handed back by the same shot is put down after the same pause.
    if (FaltaAFavor && !PlayerBolasPosicionadas) Invoke("invokeSoltarBola", kEsperaColocar);
}

void PlayerBot::PosicionarBola() {
    if (!SacarBolaSeleccionada()) return;
    tg::Vec3 sitio;
    if (Piensa() && SitioDificil(sitio)) {
        BolaSeleccionada->SetPosition(sitio);
        return;
    }
    // The layout point is used as it is: the computer does not test it. A layout shorter than the ball
    // list (bad scene data) leaves the ball where it is.
    if (bolaIndice >= 0 && bolaIndice < int(BolasPosList.size()))
        BolaSeleccionada->SetPosition(BolasPosList[size_t(bolaIndice)]);
    else
        Log("PlayerBot: sin punto de colocacion para la bola " + std::to_string(bolaIndice));
}

bool PlayerBot::SitioDificil(tg::Vec3& sitio) const {
    std::vector<tg::Vec3> propias, ocupados;
    for (tg::GameObject* b : world().FindObjectsWithTag("Bola")) {
        if (b == BolaSeleccionada.get()) continue;
        auto* bola = b->GetComponent<BolaUnJugador>();
        if (!bola || !bola->Posicionada) continue;
        (bola->playerCtrl.get() == &gameObject() ? propias : ocupados).push_back(b->position());
    }
    // The football is off the table while balls are put down, and comes back where it lay.
    if (CtrlPartido && CtrlPartido->BolaFutbol) ocupados.push_back(CtrlPartido->BolaFutbol->position());
    const std::optional<tg::Vec3> p = ColocacionBot::Elegir(kLadoBot, propias, ocupados);
    if (!p) return false;
    sitio = *p;
    return true;
}

void PlayerBot::TrasRecolocar() {
    if (BolaSeleccionada)
        if (auto* col = BolaSeleccionada->GetComponent<tg::SphereCollider>()) col->SetTrigger(false);
    if (CtrlPartido->BolaFutbol) CtrlPartido->BolaFutbol->SetActive(true);
}

void PlayerBot::CambiarBola() {
    AvanzarBola();
}

void PlayerBot::PrepararTiro() {
    if (!EmpezarTiro()) return;
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (PuntoFutbol) {
        ReferenciaFutbol* ref = nullptr;
        for (tg::GameObject* o = PuntoFutbol.get(); o && !ref; o = o->parent())
            ref = o->GetComponent<ReferenciaFutbol>();
        if (ref) ref->ApuntarAlArco();
    }
    fuerza_ = FuerzaEnJuego();
    efectoBolaY = 0.f;
    if (Piensa())
        EmpezarBusqueda();
    else
        CalcularBolaCercana();
    MarcarTiro();
    // The human's shot controls go away while the computer aims; the save button stays.
    c->BloquearGiroPalo();
    Mostrar(c->CambiarBolaBtn, false);
    Mostrar(c->Vista3DBttn, false);
    if (SliderPot && SliderPot->slider) SliderPot->slider->SetValue(0.f);
    Mostrar(c->SliderPotencia, false);
    Mostrar(c->GolpearBolaBtn, false);
    Mostrar(c->LineaDePuntos, true);
    Mostrar(c->FlechaEfectoIzq, false);
    Mostrar(c->FlechaEfectoDrch, false);
    if (PaloTransform && BolaSeleccionada) {
        PaloTransform->SetPosition(BolaSeleccionada->position());
        if (tg::GameObject* visible = PaloTransform->child(0)) visible->SetActive(true);
    }
    Mostrar(c->BotonGuardar, true);
    if (PuntoFutbol) {
        tg::Vec3 objetivo = PuntoFutbol->position();
        // The easy level's hand is less steady: the aim turns a little about the ball.
        if (Nivel == NivelUnJugador::Facil && BolaSeleccionada) {
            const tg::Vec3 bola = BolaSeleccionada->position();
            objetivo =
                bola + GirarEnMesa(objetivo - bola, world().random().Range(-kDesvioFacil, kDesvioFacil));
        }
        if (_HandlerTouch) _HandlerTouch->MoverHandlerA(objetivo);
        if (PaloTransform) apuntado::ApuntarPalo(*PaloTransform, &objetivo);
    }
    // The hard level's cue waits on the football until its thinking is done (Update, or the strike).
    Invoke("GolpearBola", kEsperaGolpe);
    cartel_pensando::Mostrar(world(), true);
}

void PlayerBot::EmpezarBusqueda() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    mesaPensada_ = EstadoMesa{};
    eleccion_ = OpcionTiro{};
    bolasPensadas_.clear();
    for (tg::GameObject* b : world().FindObjectsWithTag("Bola")) {
        auto* bola = b->GetComponent<BolaUnJugador>();
        if (!bola) continue;
        const bool propia = bola->playerCtrl.get() == &gameObject();
        mesaPensada_.bolas.push_back({b->position(), propia ? kLadoBot : 1 - kLadoBot});
        bolasPensadas_.push_back(b);
    }
    if (c && c->BolaFutbol) mesaPensada_.futbol = c->BolaFutbol->position();
    mesaPensada_.tirador = kLadoBot;
    mesaPensada_.dobleTurno = DobleTurno;
    // The search's own seed comes from the match's random source, so a match seed fixes every choice.
    semillaPensada_ = uint64_t(world().random().Range(0, 1 << 30));
    // The hand's stray is drawn here, not when the choice is ready (which depends on the threads), so
    // that a match seed fixes it too.
    const float desvio = DesvioEnJuego(), pulso = PulsoEnJuego();
    giroMano_ = desvio > 0.f ? world().random().Range(-desvio, desvio) : 0.f;
    factorMano_ = pulso > 0.f ? 1.f + world().random().Range(-pulso, pulso) : 1.f;
    const int hilos = Hilos > 0 ? Hilos : BusquedaTiro::HilosParaEstaMaquina();
    busqueda_ = std::make_unique<BusquedaTiro>(ConstruirMesa, PresupuestoEnJuego(), hilos, semillaPensada_);
    busqueda_->Empezar(mesaPensada_);
    pendiente_ = true;
}

void PlayerBot::Update(float) {
    // The choice shows as soon as it is ready; the strike itself keeps its time.
    if (pendiente_ && busqueda_ && busqueda_->Lista()) AplicarEleccion();
}

void PlayerBot::AplicarEleccion() {
    if (!pendiente_ || !busqueda_) return;
    pendiente_ = false;
    eleccion_ = busqueda_->Esperar();
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    const int i = eleccion_.indice < 0 ? -1 : eleccion_.tiro.bola;
    tg::GameObject* bola =
        i >= 0 && size_t(i) < bolasPensadas_.size() ? bolasPensadas_[size_t(i)].get() : nullptr;
    // No candidate (or its ball gone meanwhile): the shot prepared the Normal way stands.
    if (!bola) return;
    BolaSeleccionada = bola;
    for (size_t k = 0; k < BolasList.size(); ++k)
        if (BolasList[k].get() == bola) bolaIndice = int(k);
    fuerza_ = std::min(eleccion_.tiro.potencia * factorMano_, mesa::kPotenciaMaxima);
    efectoBolaY = eleccion_.tiro.efecto;
    MarcarTiro();
    tg::Vec3 direccion{eleccion_.tiro.direccion.x, 0.f, eleccion_.tiro.direccion.z};
    if (glm::length(direccion) <= 0.f) return;
    direccion = GirarEnMesa(direccion, giroMano_);
    const tg::Vec3 objetivo = bola->position() + glm::normalize(direccion);
    if (_HandlerTouch) _HandlerTouch->MoverHandlerA(objetivo);
    if (PaloTransform) {
        PaloTransform->SetPosition(bola->position());
        apuntado::ApuntarPalo(*PaloTransform, &objetivo);
    }
    if (c)
        marcador::IndicadorEfecto(c->LineaDePuntos.get(), c->FlechaEfectoIzq.get(), c->FlechaEfectoDrch.get(),
                                  efectoBolaY);
}

void PlayerBot::CalcularBolaCercana() {
    if (!BolaSeleccionada || !PuntoFutbol2) return;
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    const tg::Vec3 referencia = PuntoFutbol2->position();
    tg::PhysicsWorld& fisica = world().GetSystem<tg::PhysicsWorld>();
    // A blocked candidate is dropped and the search starts again from the ball CambiarBola selects; each
    // restart removes one ball, so this loop ends.
    for (bool reiniciar = true; reiniciar;) {
        reiniciar = false;
        float m = glm::distance(BolaSeleccionada->position(), referencia);
        for (size_t i = 0; i < BolasList.size(); ++i) {
            tg::GameObject* b = BolasList[i].get();
            if (!b) continue;
            const float d = glm::distance(b->position(), referencia);
            if (!(d < m)) continue;  // a tie keeps the earlier choice
            m = d;
            BolaSeleccionada = b;
            tg::Vec3 u{0.f};
            if (c && c->BolaFutbol) {
                const tg::Vec3 haciaFutbol = c->BolaFutbol->position() - b->position();
                const float largo = glm::length(haciaFutbol);
                if (largo > 0.00001f) u = haciaFutbol / largo;
            }
            const tg::Vec3 centro = b->position();
            struct Rayo {
                tg::Vec3 origen;
                const char* linea;
            };
            const Rayo rayos[] = {
                {centro, "Hay una Bola Obstruyendo el Disparo"},
                {centro - tg::Vec3(kDesvioRayo, 0.f, 0.f), "Hay una Bola Obstruyendo el Disparo izquierdo"},
                {centro + tg::Vec3(kDesvioRayo, 0.f, 0.f), "Hay una Bola Obstruyendo el Disparo Derecho"},
            };
            const char* bloqueo = nullptr;
            for (const Rayo& r : rayos) {
                // A zero direction (the ball on the football) finds nothing.
                if (u == tg::Vec3(0.f)) break;
                auto hit = fisica.Raycast(r.origen, u);
                if (hit && hit->tag == "Bola") {
                    bloqueo = r.linea;
                    break;
                }
            }
            if (!bloqueo) continue;
            Log(bloqueo);
            BolasList.erase(BolasList.begin() + std::ptrdiff_t(i));
            CambiarBola();
            if (!BolaSeleccionada) return;
            reiniciar = true;
            break;
        }
        if (!reiniciar) {
            std::ostringstream linea;
            linea << "Distancia de bola a futbol " << m;
            Log(linea.str());
        }
    }
}

void PlayerBot::GolpearBola() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c) return;
    cartel_pensando::Mostrar(world(), false);  // thought out: it strikes, or prepares again
    if (pendiente_) AplicarEleccion();
    if (!BolaSeleccionada) {
        // The ball it aimed with has gone since: the shot is prepared again (or the turn passes).
        PrepararTiro();
        return;
    }
    if (eleccion_.indice >= 0 && Piensa()) {
        std::ostringstream linea;
        linea << "Tiro pensado " << eleccion_.indice << " de " << (busqueda_ ? busqueda_->Candidatos() : 0)
              << (eleccion_.clase == 0   ? ""
                  : eleccion_.clase == 1 ? " (falta)"
                                         : " (gol en contra)");
        Log(linea.str());
    }
    // Only a thinking level plays spin or another force than 300.
    Golpear(fuerza_, efectoBolaY != 0.f);
    marcador::MostrarTodos({c->CambiarBolaBtn, c->Vista3DBttn, c->Hud3D, c->BotonGuardar}, false);
}

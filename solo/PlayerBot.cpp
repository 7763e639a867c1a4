#include "PlayerBot.h"

#include <glm/geometric.hpp>
#include <sstream>

#include "BolaUnJugador.h"
#include "CtrlPartidoUnJugador.h"
#include "HandlerTouchUnJugador.h"
#include "ReferenciaFutbol.h"
#include "SliderPotenciaUnJugador.h"
#include "audio/AudioSource.h"
#include "match/Apuntado.h"
#include "match/Marcador.h"
#include "physics/Body.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"
#include "runtime/World.h"
#include "ui/Slider.h"

namespace {
using marcador::Mostrar;
}  // namespace

PlayerBot::PlayerBot() {
    Method("invokeSoltarBola", &PlayerBot::invokeSoltarBola);
    Method("GolpearBola", &PlayerBot::GolpearBola);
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
}

void PlayerBot::PosicionarBola() {
    if (!SacarBolaSeleccionada()) return;
    // The layout point is used as it is: the computer does not test it. A layout shorter than the ball
    // list (bad scene data) leaves the ball where it is.
    if (bolaIndice >= 0 && bolaIndice < int(BolasPosList.size()))
        BolaSeleccionada->SetPosition(BolasPosList[size_t(bolaIndice)]);
    else
        Log("PlayerBot: sin punto de colocacion para la bola " + std::to_string(bolaIndice));
}

void PlayerBot::SoltarBola() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c) return;
    DejarBolaSeleccionada();
    if (FaltaAFavor) {
        // Re-placement after a foul: the controller finds both sides placed and play restarts with us.
        PlayerBolasPosicionadas = true;
        FaltaAFavor = false;
        if (BolaSeleccionada)
            if (auto* col = BolaSeleccionada->GetComponent<tg::SphereCollider>()) col->SetTrigger(false);
        if (c->BolaFutbol) c->BolaFutbol->SetActive(true);
    } else if (!PlayerBolasPosicionadas) {
        c->PasarTurno();
        CambiarBola();
    }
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
        const tg::Vec3 objetivo = PuntoFutbol->position();
        if (_HandlerTouch) _HandlerTouch->MoverHandlerA(objetivo);
        if (PaloTransform) apuntado::ApuntarPalo(*PaloTransform, &objetivo);
    }
    Invoke("GolpearBola", kEsperaGolpe);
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
    if (!c || !BolaSeleccionada) return;
    Golpear(kFuerza, false);  // the computer never plays spin
    marcador::MostrarTodos({c->CambiarBolaBtn, c->Vista3DBttn, c->Hud3D, c->BotonGuardar}, false);
}

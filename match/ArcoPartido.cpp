/*
 * Decides what an entry into a goal means and writes the result into the controller and the sides.
 * OnTriggerEnter handles entries while the goal is on, JuzgarBolasDentro handles balls lying there
 * while it is off, and both lead through BolaEnArco to CobrarFalta. Goals and fouls are split into
 * virtual steps, so a mode can replace one step and keep the order around it. Steps such as
 * BolaEnArco use the controller unchecked and rely on the entry points having found one.
 */
#include "ArcoPartido.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <vector>

#include "BolaPartido.h"
#include "Colocacion.h"
#include "ControladorPartidoBase.h"
#include "LadoPartido.h"
#include "physics/Body.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "runtime/World.h"
#include "settings/IdiomaMensajes.h"
#include "ui/Text.h"

void ArcoPartido::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido"))
        controlador_ = c->GetComponent<ControladorPartidoBase>();
}

tg::GameObject& ArcoPartido::Arco() const {
    tg::GameObject& o = gameObject();
    if (const ControladorPartidoBase* c = Controlador())
        for (const tg::ObjectRef& arco : {c->Arco1, c->Arco2})
            if (arco && (&o == arco.get() || o.IsDescendantOf(*arco))) return *arco;
    return o;
}

void ArcoPartido::OnTriggerEnter(tg::GameObject& other) {
    ControladorPartidoBase* c = Controlador();
    if (!c || c->partidoTerminado()) return;
    // Before the first kick-off a ball dragged over a goal mouth is only a ball being placed.
    if (!c->juegoComenzado() || !Arco().activeInHierarchy() || !Juzga()) return;
    LadoPartido* activo = c->LadoActivo();
    if (!activo) return;
    if (other.tag() != "BolaFutbol") {
        // The short-circuit matters: SacarSinTiro moves the ball, so it runs only in modes that
        // allow it, and when it returns false the ball goes on to be judged as a foul.
        if (other.GetComponent<BolaPartido>() && !(SacaSinTiro() && SacarSinTiro(other))) BolaEnArco(other);
        return;
    }
    if (Defensor() != activo)
        GolAFavor(*activo);
    else
        GolPropio(*activo);
}

bool ArcoPartido::Contiene(const tg::GameObject& ball) const {
    const auto* caja = gameObject().GetComponent<tg::BoxCollider>();
    const auto* esfera = ball.GetComponent<tg::SphereCollider>();
    if (!caja || !esfera) return false;
    // In the trigger's own frame (the table's goals are not scaled): the distance from the ball's centre
    // to the nearest point of the box.
    const tg::Vec3 local =
        tg::Vec3(glm::inverse(gameObject().localToWorld()) * tg::Vec4(ball.position(), 1.f));
    // With size (2, 1, 4) and centre 0 the half size is (1, 0.5, 2). A ball centre at (1.3, 0, 0)
    // clamps to (1, 0, 0), 0.3 away, so a radius of 0.35 overlaps and 0.25 does not. A centre
    // inside the box clamps to itself, which gives distance 0.
    const tg::Vec3 medio = caja->size() * 0.5f;
    const tg::Vec3 cerca = glm::clamp(local, caja->center() - medio, caja->center() + medio);
    return glm::length(local - cerca) <= esfera->radius();
}

bool ArcoPartido::JuzgarBolasDentro() {
    ControladorPartidoBase* c = Controlador();
    if (!c || c->partidoTerminado() || !c->juegoComenzado() || Arco().activeInHierarchy() || !Juzga() ||
        !c->LadoActivo())
        return false;
    // Balls are gathered before any is judged, because judging can destroy a ball or clear its
    // Posicionada. Requiring Posicionada leaves out a ball already handed back.
    std::vector<tg::GameObject*> dentro;
    for (tg::GameObject* b : world().FindObjectsWithTag("Bola"))
        if (const auto* bola = b->GetComponent<BolaPartido>(); bola && bola->Posicionada && Contiene(*b))
            dentro.push_back(b);
    for (tg::GameObject* b : dentro) {
        Log("Bola quieta en el arco");
        BolaEnArco(*b);
    }
    return !dentro.empty();
}

bool ArcoPartido::SacarSinTiro(tg::GameObject& ball) {
    ControladorPartidoBase* c = Controlador();
    LadoPartido* activo = c ? c->LadoActivo() : nullptr;
    auto* bola = ball.GetComponent<BolaPartido>();
    // With TurnoPendiente true the ball is left where it is, and the caller judges it instead.
    if (!activo || !bola || activo->TurnoPendiente()) return false;
    // Stopped first, so that it does not carry its speed to the new spot.
    if (auto* body = ball.GetComponent<tg::Body>()) body->Halt();
    ball.SetPosition(colocacion::PuntoLibre(world(), bola->PosInicial, 0.f, &ball));
    Log("Bola sacada del arco");
    return true;
}

void ArcoPartido::AnotarGol(LadoPartido& activo) {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    ++activo.GolesActuales;
    if (tg::Text* texto = c->GolPlayerText.get()) texto->SetText("Goal of " + activo.NombrePlayer);
    c->MostrarGol();
    c->Sonar(c->GolClip, 1.f);
}

void ArcoPartido::AnotarGolPropio(LadoPartido& activo) {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    if (tg::Text* texto = c->GolPlayerText.get()) texto->SetText(PrefijoGolEnContra() + activo.NombrePlayer);
    c->MostrarGol();
    c->Sonar(c->GolClip, 0.7f);
    // The goal goes into both of the rival's counters, so their difference does not change: 1 and
    // 1 become 2 and 2.
    if (LadoPartido* rival = c->Rival(activo)) {
        ++rival->GolesActuales;
        ++rival->golesAnteriores;
    }
}

void ArcoPartido::GolAFavor(LadoPartido& activo) {
    AnotarGol(activo);
    Controlador()->ComprobarGanador();
    Log("Gol A FAVOR");
    Arco().SetActive(false);
}

void ArcoPartido::GolPropio(LadoPartido& activo) {
    activo.GolEnContra = true;
    AnotarGolPropio(activo);
    Controlador()->ComprobarGanador();
    Log("Gol en Contra");
    Arco().SetActive(false);
}

void ArcoPartido::BolaEnArco(tg::GameObject& ball) {
    if (LadoPartido* activo = Controlador()->LadoActivo()) CobrarFalta(ball, *activo);
}

void ArcoPartido::CobrarFalta(tg::GameObject& ball, LadoPartido& activo) {
    activo.GolInvalido = true;
    DetenerAlCobrar();
    auto* bola = ball.GetComponent<BolaPartido>();
    LadoPartido* dueno = bola ? bola->Dueno() : nullptr;
    // A ball without an owner takes the same path as the striker's own. By default that path
    // leaves the goal on, while TrasDevolver switches it off after a rival's ball.
    if (!dueno || dueno == &activo) {
        QuitarBolaPropia(ball);
        Log("Falta Propia");
    } else {
        DevolverAlDueno(ball, *bola, *dueno);
        TrasDevolver(ball, *dueno);
        Log(LineaFaltaAlRival(*dueno));
    }
    SenalDeFalta(activo);
}

void ArcoPartido::DetenerAlCobrar() {
    Controlador()->DetenerMesa();
}

void ArcoPartido::TrasDevolver(tg::GameObject& ball, LadoPartido& dueno) {
    // Index 0 is the ball DevolverAlDueno has just put at the head of the list, so the index and
    // BolaSeleccionada agree.
    dueno.bolaIndice = 0;
    ball.SetActive(true);
    Arco().SetActive(false);
}

void ArcoPartido::SenalDeFalta(const LadoPartido& activo) {
    Controlador()->MostrarFalta(Mensaje(world(), "Falta de ", "Falta de ", "Foul of ") + activo.NombrePlayer);
}

void ArcoPartido::DevolverAlDueno(tg::GameObject& ball, BolaPartido& bola, LadoPartido& dueno) {
    ControladorPartidoBase& c = *Controlador();
    bola.Posicionada = false;
    if (auto* col = ball.GetComponent<tg::SphereCollider>()) {
        col->SetTrigger(true);
        col->SetRaycastTarget(false);  // the finger's ray places it again
    }
    // A ball of the same owner handed back earlier in this shot (the other goal took it) still waits:
    // it keeps its place in the list, behind this one, and each is put down again in the owner's turn.
    std::vector<tg::ObjectRef> esperando;
    // Collected before the list is cleared below. If A was handed back first and still waits when
    // B follows, B gets waiting place 1 and the list becomes B, A.
    for (const tg::ObjectRef& b : dueno.BolasList)
        if (b && b.get() != &ball && dueno.EsperaColocarse(*b)) esperando.push_back(b);
    // It waits where the balls not yet placed wait, until it is put down again.
    colocacion::Esperar(ball, c.PuntoDeEspera(dueno, int(esperando.size())));
    bola.PosicionValida = true;
    // BolaPartido::Update shows the place-ball button only when this flag and the ball's
    // Posicionada are both false and the ball is selected.
    c.BolasPosicionadas = false;
    dueno.PlayerBolasPosicionadas = false;
    dueno.FaltaAFavor = true;
    dueno.BolasList.clear();
    dueno.BolasList.emplace_back(&ball);
    dueno.BolasList.insert(dueno.BolasList.end(), esperando.begin(), esperando.end());
    dueno.BolaSeleccionada = &ball;
}

#include "ArcoPartido.h"

#include "BolaPartido.h"
#include "Colocacion.h"
#include "ControladorPartidoBase.h"
#include "LadoPartido.h"
#include "physics/SphereCollider.h"
#include "runtime/World.h"
#include "ui/Text.h"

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
        if (other.GetComponent<BolaPartido>()) BolaEnArco(other);
        return;
    }
    if (Defensor() != activo)
        GolAFavor(*activo);
    else
        GolPropio(*activo);
}

void ArcoPartido::AnotarGol(LadoPartido& activo) {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    ++activo.GolesActuales;
    if (tg::Text* texto = TextoGol()) texto->SetText("Goal of " + activo.NombrePlayer);
    c->MostrarGol();
    c->Sonar(c->GolClip, 1.f);
}

void ArcoPartido::AnotarGolPropio(LadoPartido& activo) {
    ControladorPartidoBase* c = Controlador();
    if (!c) return;
    if (tg::Text* texto = TextoGol()) texto->SetText(PrefijoGolEnContra() + activo.NombrePlayer);
    c->MostrarGol();
    c->Sonar(c->GolClip, 0.7f);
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

void ArcoPartido::DevolverAlDueno(tg::GameObject& ball, BolaPartido& bola, LadoPartido& dueno) {
    ControladorPartidoBase& c = *Controlador();
    bola.Posicionada = false;
    if (auto* col = ball.GetComponent<tg::SphereCollider>()) {
        col->SetTrigger(true);
        col->SetRaycastTarget(false);  // the finger's ray places it again
    }
    // It waits where the balls not yet placed wait, until it is put down again.
    colocacion::Esperar(ball, c.PuntoDeEspera(dueno));
    bola.PosicionValida = true;
    c.BolasPosicionadas = false;
    dueno.PlayerBolasPosicionadas = false;
    dueno.FaltaAFavor = true;
    dueno.BolasList.clear();
    dueno.BolasList.emplace_back(&ball);
    dueno.BolaSeleccionada = &ball;
}

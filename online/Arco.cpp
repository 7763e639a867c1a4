#include "Arco.h"

#include "ControladorPartido.h"
#include "EnlaceRed.h"
#include "LlamadasPartido.h"
#include "PlayerCtrl.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "runtime/World.h"

ControladorPartido* Arco::partido() const {
    return static_cast<ControladorPartido*>(Controlador());
}

bool Arco::Juzga() const {
    return partido() && partido()->Activo();
}

void Arco::Abrir(bool abierto) {
    if (auto* box = gameObject().GetComponent<tg::BoxCollider>()) box->SetEnabled(abierto);
}

void Arco::BolaEnArco(tg::GameObject& ball) {
    ControladorPartido* c = partido();
    if (!c) return;
    // The striker holds the table: it stops the moment the ball is in, as on one device, and not a
    // round trip later when the foul comes back, so where the bodies rest does not hang on the line.
    c->DetenerMesa();
    c->Enviar(llamadas::kFalta, int32_t(ball.networkId()));
}

void Arco::QuitarBolaPropia(tg::GameObject& ball) {
    // A ball leaves the room through its owner, who has it removed on both clients.
    ControladorPartido* c = partido();
    EnlaceRed* e = c->enlace();
    if (e && c->LadoDe(ball) == c->playerCtrlID.get()) e->DestruirBola(int(ball.networkId()));
}

void Arco::TrasDevolver(tg::GameObject& ball, LadoPartido&) {
    ball.SetActive(true);
}

void Arco::SenalDeFalta(const LadoPartido& activo) {
    Controlador()->MostrarFalta("Foul of " + activo.NombrePlayer);
}

namespace {
// After a goal this goal and the football stop taking part until the kick-off.
void CerrarTrasGol(Arco& arco, ControladorPartido& c) {
    arco.Abrir(false);
    if (c.BolaFutbol)
        if (auto* col = c.BolaFutbol->GetComponent<tg::SphereCollider>()) col->SetEnabled(false);
}
}  // namespace

void Arco::GolAFavor(LadoPartido&) {
    partido()->Enviar(llamadas::kGol);
    CerrarTrasGol(*this, *partido());
    Log("Gol A FAVOR");
}

void Arco::GolPropio(LadoPartido& activo) {
    partido()->Enviar(llamadas::kGolEnContra);
    activo.GolEnContra = true;
    CerrarTrasGol(*this, *partido());
    Log("Gol en Contra");
}

#include "Arco.h"

#include "Bola.h"
#include "ControladorPartido.h"
#include "IdentidadesRed.h"
#include "LlamadasPartido.h"
#include "PlayerCtrl.h"
#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "runtime/World.h"
#include "ui/Text.h"

void Arco::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) CtrlPartido = c->GetComponent<ControladorPartido>();
}

ControladorPartidoBase* Arco::Controlador() const {
    return CtrlPartido.get();
}
LadoPartido* Arco::Defensor() const {
    return ArcoPlayer.get();
}
tg::Text* Arco::TextoGol() const {
    return CtrlPartido ? CtrlPartido->GolPlayerText.get() : nullptr;
}

bool Arco::Juzga() const {
    return CtrlPartido && CtrlPartido->Activo();
}

void Arco::Abrir(bool abierto) {
    if (auto* box = gameObject().GetComponent<tg::BoxCollider>()) box->SetEnabled(abierto);
}

void Arco::BolaEnArco(tg::GameObject& ball) {
    if (!CtrlPartido) return;
    // The striker holds the table: it stops the moment the ball is in, as on one device, and not a
    // round trip later when the foul comes back, so where the bodies rest does not hang on the line.
    CtrlPartido->DetenerMesa();
    CtrlPartido->Enviar(llamadas::kFalta, int32_t(ball.networkId()));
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
    CtrlPartido->Enviar(llamadas::kGol);
    CerrarTrasGol(*this, *CtrlPartido);
    Log("Gol A FAVOR");
}

void Arco::GolPropio(LadoPartido& activo) {
    CtrlPartido->Enviar(llamadas::kGolEnContra);
    activo.GolEnContra = true;
    CerrarTrasGol(*this, *CtrlPartido);
    Log("Gol en Contra");
}

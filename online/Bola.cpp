#include "Bola.h"

#include "ControladorPartido.h"
#include "CuerposRed.h"
#include "EnlaceRed.h"
#include "IdentidadesRed.h"
#include "LlamadasPartido.h"
#include "PlayerCtrl.h"
#include "net/NetClient.h"
#include "physics/Body.h"
#include "physics/SphereCollider.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Text.h"

void Bola::Awake() {
    BolaDeModo::Awake();
    // The place-ball button is the match controller's (the local twin looks it up by name).
    if (CtrlPartido && CtrlPartido->ColocarBolaBtn) {
        ColocarBolaBttn = CtrlPartido->ColocarBolaBtn->GetComponent<tg::Button>();
        ColocarBolaText = CtrlPartido->ColocarBolaBtn->GetComponentInChildren<tg::Text>(true);
    }
}

// Removes this ball's binding so that its identity no longer leads to a destroyed object; identity
// 0 has nothing to unbind.
void Bola::OnDestroy() {
    if (tg::net::NetClient* c = EnlaceRed::Cliente(world()))
        if (const uint32_t id = gameObject().networkId()) c->objects().Unbind(int32_t(id), this);
}

void Bola::EstablecerPlayer(int playerID, bool trigger) {
    // Only a side of this match can own a ball: any other identity leaves the ball as it is.
    if (playerID != red::kPlayer1 && playerID != red::kPlayer2) return;
    tg::GameObject* lado = world().FindByNetworkId(uint32_t(playerID));
    PlayerCtrl* p = lado ? lado->GetComponent<PlayerCtrl>() : nullptr;
    if (!p) return;
    playerCtrl = p;
    SetEnabled(false);
    // With trigger set, the ball becomes solid and moves under physics; otherwise its collider and
    // body stay as they are.
    if (trigger) {
        if (auto* col = gameObject().GetComponent<tg::SphereCollider>()) col->SetTrigger(false);
        if (rb) {
            rb->SetKinematic(false);
            rb->SetUseGravity(true);
        }
    }
}

void Bola::EstablecerPosicion(const tg::net::NetVec3& newPos) {
    if (!std::isfinite(newPos.x) || !std::isfinite(newPos.y) || !std::isfinite(newPos.z)) return;
    PosInicial = {newPos.x, newPos.y, newPos.z};
    // Its owner put it down here: the copy is a placed ball too (a match sent to a client that comes
    // back says which balls still wait to be put down again).
    Posicionada = true;
    // The other client's copy is put down where its owner put it.
    if (gameObject().position() != PosInicial) gameObject().SetPosition(PosInicial);
}

bool Bola::LlevaBotonColocar() const {
    return CtrlPartido && CtrlPartido->Activo();
}

std::string Bola::TextoBolaContraria(const LadoPartido& activo) const {
    return activo.NombrePlayer + " touches opponent's ball first";
}

void Bola::FaltaBolaContraria(LadoPartido& activo) {
    activo.GolInvalido = true;
    if (CtrlPartido) CtrlPartido->Enviar(llamadas::kFalta2, TextoBolaContraria(activo));
}

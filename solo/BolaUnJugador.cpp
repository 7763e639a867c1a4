#include "BolaUnJugador.h"

#include <nlohmann/json.hpp>

#include "CtrlPartidoUnJugador.h"
#include "LadoUnJugador.h"
#include "match/Marcador.h"
#include "PlayerCtrlUnJugador.h"
#include "audio/AudioSource.h"
#include "frontend/IdiomaMensajes.h"
#include "physics/Body.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {
bool Prohibe(const tg::GameObject& other) {
    return other.tag() == "CirculoCollider" || other.tag() == "Bola";
}
}  // namespace

void BolaUnJugador::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) {
        CtrlPartido = c->GetComponent<CtrlPartidoUnJugador>();
        if (CtrlPartido) audioSource1 = CtrlPartido->audioSource1;
    }
    if (tg::GameObject* b = Find("ButtonColocarBola")) {
        ColocarBolaBttn = b->GetComponent<tg::Button>();
        ColocarBolaText = b->GetComponentInChildren<tg::Text>(true);
    }
    rb = gameObject().GetComponent<tg::Body>();
}

LadoUnJugador* BolaUnJugador::Dueno() const {
    return CtrlPartido ? CtrlPartido->LadoDe(playerCtrl.get()) : nullptr;
}

bool BolaUnJugador::EsSeleccionada() const {
    LadoUnJugador* dueno = Dueno();
    return dueno && dueno->BolaSeleccionada.get() == &gameObject();
}

void BolaUnJugador::Update(float) {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!c || c->BolasPosicionadas || Posicionada) return;
    // Only the human's selected ball, while the human is to move, drives the place-ball button.
    if (!c->player1 || playerCtrl.get() != &c->player1->gameObject() || !c->HumanoActivo()) return;
    if (!EsSeleccionada() || !ColocarBolaBttn) return;
    ColocarBolaBttn->gameObject().SetActive(true);
    ColocarBolaBttn->SetInteractable(PosicionValida);
    if (ColocarBolaText) {
        ColocarBolaText->SetColor(PosicionValida ? Verde : Rojo);
        ColocarBolaText->SetText(
            PosicionValida ? Mensaje(world(), "Colocar bola", "coloque a bola", "place ball")
                           : Mensaje(world(), "Posicion invalida", "posição inválida", "invalid position"));
    }
}

void BolaUnJugador::FixedUpdate() {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    if (!Efecto || !rb || !c || !c->playerActivo) return;
    // Only the human plays spin; the computer's side has none.
    auto* humano = c->playerActivo->GetComponent<PlayerCtrlUnJugador>();
    const float efecto = humano ? humano->efectoBolaY : 0.f;
    // Unlike the local ball, the current spin is doubled before the spin term is added.
    rb->SetAngularVelocity(rb->angularVelocity() * 2.f + gameObject().up() * efecto * 1000.f);
}

void BolaUnJugador::OnTriggerStay(tg::GameObject& other) {
    if (Prohibe(other)) PosicionValida = false;
}

void BolaUnJugador::OnTriggerExit(tg::GameObject& other) {
    if (Prohibe(other)) PosicionValida = true;
}

void BolaUnJugador::OnCollisionEnter(tg::GameObject& other) {
    CtrlPartidoUnJugador* c = CtrlPartido.get();
    LadoUnJugador* activo = c ? c->Activo() : nullptr;
    if (activo && playerCtrl && c->playerActivo.get() == playerCtrl.get()) {
        const bool futbol = other.tag() == "BolaFutbol";
        if (futbol) TocoBalon = true;
        if (EsSeleccionada() && ((!TocoBola && other.tag() == "Bola") || futbol)) {
            const bool primera = !TocoBola;
            TocoBola = true;
            const auto* rival = other.GetComponent<BolaUnJugador>();
            if (primera && !futbol && rival && rival->playerCtrl &&
                rival->playerCtrl.get() != playerCtrl.get()) {
                if (c->BolaFutbol)
                    if (auto* body = c->BolaFutbol->GetComponent<tg::Body>()) body->Halt();
                activo->GolInvalido = true;
                c->MostrarFalta(Mensaje(world(), "Falta de ", "Falta de ", "Foul of ") +
                                activo->NombrePlayer);
                Log("Toca bola contraria primero FOUL");
            }
        }
    }
    marcador::SonarChoque(audioSource1.get(), other, ChoqueBolaClip, ChoqueBordeClip, ChoquePaloClip);
}

void BolaUnJugador::DumpState(nlohmann::json& entry) const {
    entry["ball"] = {{"placed", Posicionada},
                     {"valid", PosicionValida},
                     {"tocoBola", TocoBola},
                     {"tocoBalon", TocoBalon},
                     {"efecto", Efecto}};
}

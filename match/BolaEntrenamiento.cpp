/*
 * Serves a player ball in two phases, placement and play. Until the ball is placed, trigger
 * contacts set PosicionValida and Update shows the result on the place-ball button, which the
 * balls share, so only the selected one drives it. In play, OnCollisionEnter records contacts and
 * calls the foul, while FixedUpdate keeps up the spin as long as Efecto is set. Posicionada and
 * Efecto are only read here; other classes set them.
 */
#include "BolaEntrenamiento.h"

#include <nlohmann/json.hpp>

#include "ControladorPartidoEntrenamiento.h"
#include "Marcador.h"
#include "PlayerCtrlEntrenamiento.h"
#include "audio/AudioSource.h"
#include "frontend/IdiomaMensajes.h"
#include "physics/Body.h"
#include "runtime/World.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {
bool Prohibe(const tg::GameObject& other) { return other.tag() == "CirculoCollider" || other.tag() == "Bola"; }
}  // namespace

void BolaEntrenamiento::Awake() {
    if (tg::GameObject* c = Find("ControladorPartido")) {
        CtrlPartido = c->GetComponent<ControladorPartidoEntrenamiento>();
        if (CtrlPartido) audioSource1 = CtrlPartido->audioSource1;
    }
    if (tg::GameObject* b = Find("ButtonColocarBola")) {
        ColocarBolaBttn = b->GetComponent<tg::Button>();
        ColocarBolaText = b->GetComponentInChildren<tg::Text>(true);
    }
    rb = gameObject().GetComponent<tg::Body>();
}

bool BolaEntrenamiento::EsSeleccionada() const {
    return playerCtrl && playerCtrl->BolaSeleccionada.get() == &gameObject();
}

void BolaEntrenamiento::Update(float) {
    if (!CtrlPartido || CtrlPartido->BolasPosicionadas || Posicionada) return;
    if (!EsSeleccionada() || !ColocarBolaBttn) return;
    ColocarBolaBttn->gameObject().SetActive(true);
    ColocarBolaBttn->SetInteractable(PosicionValida);
    if (ColocarBolaText) {
        ColocarBolaText->SetColor(PosicionValida ? Verde : Rojo);
        ColocarBolaText->SetText(PosicionValida ? Mensaje(world(), "Colocar bola", "coloque a bola", "place ball")
                                                : Mensaje(world(), "Posicion invalida", "posição inválida",
                                                          "invalid position"));
    }
}

void BolaEntrenamiento::FixedUpdate() {
    if (!Efecto || !rb || !CtrlPartido || !CtrlPartido->playerActivo) return;
    // Replaces the whole angular velocity on each physics step rather than adding to it. With up
    // at (0, 1, 0) and efectoBolaY at 0.2 the spin is (0, 200, 0), taken from the active player.
    rb->SetAngularVelocity(gameObject().up() * CtrlPartido->playerActivo->efectoBolaY * 1000.f);
}

void BolaEntrenamiento::OnTriggerStay(tg::GameObject& other) {
    if (Prohibe(other)) PosicionValida = false;
}

void BolaEntrenamiento::OnTriggerExit(tg::GameObject& other) {
    // Leaving one obstacle makes the spot valid at once; if another still overlaps, its
    // OnTriggerStay has to set the flag to false again.
    if (Prohibe(other)) PosicionValida = true;
}

void BolaEntrenamiento::OnCollisionEnter(tg::GameObject& other) {
    ControladorPartidoEntrenamiento* c = CtrlPartido.get();
    if (c && playerCtrl && c->playerActivo == playerCtrl.get()) {
        const bool futbol = other.tag() == "BolaFutbol";
        // Recorded for any ball of the active player, while the foul below concerns only the
        // selected one.
        if (futbol) TocoBalon = true;
        if (EsSeleccionada() && ((!TocoBola && other.tag() == "Bola") || futbol)) {
            // Read before TocoBola is set, since it decides the foul. If the ball touches one of
            // its owner's balls and then a rival's, the first contact sets TocoBola and the second
            // no longer gets in here.
            const bool primera = !TocoBola;
            TocoBola = true;
            const auto* rival = other.GetComponent<BolaEntrenamiento>();
            if (primera && !futbol && rival && rival->playerCtrl && rival->playerCtrl != playerCtrl.get()) {
                if (c->BolaFutbol)
                    if (auto* body = c->BolaFutbol->GetComponent<tg::Body>()) body->Halt();
                playerCtrl->GolInvalido = true;
                c->MostrarFalta(c->playerActivo->NombrePlayer +
                                Mensaje(world(), " toca bola contraria primero", " toca a bola do adversário primeiro",
                                        " touches opponent's ball first"));
                Log("Toca bola contraria primero FOUL");
            }
        }
    }
    marcador::SonarChoque(audioSource1.get(), other, ChoqueBolaClip, ChoqueBordeClip, ChoquePaloClip);
}

void BolaEntrenamiento::DumpState(nlohmann::json& entry) const {
    entry["ball"] = {{"placed", Posicionada}, {"valid", PosicionValida}, {"tocoBola", TocoBola},
                     {"tocoBalon", TocoBalon}, {"efecto", Efecto}};
}

/*
 * Holds the behaviour that the modes' balls share and reaches the owner and controller only
 * through the virtual Dueno and Controlador. During placement the trigger callbacks set
 * PosicionValida and Update passes it to the button. On a collision the ball marks what it touched
 * and, when its first contact is a rival ball, hands over to FaltaBolaContraria, which a mode can
 * override. TocoBola and TocoBalon are only set to true here, so clearing them for a new shot is
 * left to other code.
 */
#include "BolaPartido.h"

#include <nlohmann/json.hpp>

#include "ControladorPartidoBase.h"
#include "LadoPartido.h"
#include "Marcador.h"
#include "physics/Body.h"
#include "runtime/World.h"
#include "settings/IdiomaMensajes.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {
// What a ball being placed may not overlap: a forbidden zone or another ball.
bool Prohibe(const tg::GameObject& other) {
    return other.tag() == "CirculoCollider" || other.tag() == "Bola";
}
}  // namespace

void BolaPartido::Awake() {
    // Controlador() must already work at this point: BolaDeModo::Awake finds the controller and
    // only then calls this method, otherwise audioSource1 would not be filled in.
    if (ControladorPartidoBase* c = Controlador()) audioSource1 = c->audioSource1;
    if (tg::GameObject* b = Find("ButtonColocarBola")) {
        ColocarBolaBttn = b->GetComponent<tg::Button>();
        ColocarBolaText = b->GetComponentInChildren<tg::Text>(true);
        if (tg::GameObject* icono = b->FindChild(b->name() + "Icono"))
            ColocarBolaIcono = icono->GetComponent<tg::Image>();
    }
    rb = gameObject().GetComponent<tg::Body>();
}

bool BolaPartido::EsSeleccionada() const {
    const LadoPartido* dueno = Dueno();
    return dueno && dueno->BolaSeleccionada.get() == &gameObject();
}

void BolaPartido::FixedUpdate() {
    const ControladorPartidoBase* c = Controlador();
    const LadoPartido* activo = c ? c->LadoActivo() : nullptr;
    if (!Efecto || !rb || !activo) return;
    rb->SetAngularVelocity(Giro(activo->efectoBolaY));
}

tg::Vec3 BolaPartido::Giro(float efecto) const {
    // Up at (0, 1, 0) with efecto -0.1 gives (0, -100, 0), so the sign picks the direction of the
    // turn.
    return gameObject().up() * efecto * 1000.f;
}

void BolaPartido::Update(float) {
    const ControladorPartidoBase* c = Controlador();
    if (!c || c->BolasPosicionadas || Posicionada || c->partidoTerminado()) return;
    if (!LlevaBotonColocar() || !EsSeleccionada() || !ColocarBolaBttn) return;
    // Only its owner's selected ball gets this far, so several unplaced balls of one side do not
    // compete for the button.
    ColocarBolaBttn->gameObject().SetActive(true);
    MostrarValidezEnBoton();
}

// Uses the button unchecked, so a caller must test ColocarBolaBttn first, as Update does. The icon
// and the text are optional.
void BolaPartido::MostrarValidezEnBoton() {
    ColocarBolaBttn->SetInteractable(PosicionValida);
    if (ColocarBolaIcono) {
        ColocarBolaIcono->SetPicture(PosicionValida ? IconoValido : IconoInvalido);
        ColocarBolaIcono->SetColor(PosicionValida ? tg::Color{1.f, 1.f, 1.f, 1.f} : Rojo);
    }
    if (ColocarBolaText) {
        ColocarBolaText->SetColor(PosicionValida ? Verde : Rojo);
        ColocarBolaText->SetText(
            PosicionValida ? Mensaje(world(), "Colocar bola", "coloque a bola", "place ball")
                           : Mensaje(world(), "Posicion invalida", "posição inválida", "invalid position"));
    }
}

void BolaPartido::OnTriggerStay(tg::GameObject& other) {
    if (Prohibe(other)) PosicionValida = false;
}

void BolaPartido::OnTriggerExit(tg::GameObject& other) {
    if (Prohibe(other)) PosicionValida = true;
}

void BolaPartido::OnCollisionEnter(tg::GameObject& other) {
    ControladorPartidoBase* c = Controlador();
    LadoPartido* activo = c ? c->LadoActivo() : nullptr;
    LadoPartido* dueno = Dueno();
    if (activo && dueno == activo) {
        const bool futbol = other.tag() == "BolaFutbol";
        if (futbol) TocoBalon = true;
        // The struck ball's first contact with a ball or the football decides: a rival ball is a foul.
        if (EsSeleccionada() && ((!TocoBola && other.tag() == "Bola") || futbol)) {
            // Touching the football first also sets TocoBola, so a rival ball hit after that is no
            // foul.
            const bool primera = !TocoBola;
            TocoBola = true;
            const auto* rival = other.GetComponent<BolaPartido>();
            if (primera && !futbol && rival && rival->Dueno() && rival->Dueno() != dueno) {
                FaltaBolaContraria(*activo);
                Log("Toca bola contraria primero FOUL");
            }
        }
    }
    marcador::SonarChoque(audioSource1.get(), other, ChoqueBolaClip, ChoqueBordeClip, ChoquePaloClip);
}

void BolaPartido::FaltaBolaContraria(LadoPartido& activo) {
    // Needs no null check when called from OnCollisionEnter, which got `activo` from this same
    // controller.
    ControladorPartidoBase* c = Controlador();
    if (c->BolaFutbol)
        if (auto* body = c->BolaFutbol->GetComponent<tg::Body>()) body->Halt();
    activo.GolInvalido = true;
    c->MostrarFalta(TextoBolaContraria(activo));
}

void BolaPartido::DumpState(nlohmann::json& entry) const {
    entry["ball"] = {{"placed", Posicionada},
                     {"valid", PosicionValida},
                     {"tocoBola", TocoBola},
                     {"tocoBalon", TocoBalon},
                     {"efecto", Efecto}};
}

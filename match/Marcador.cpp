/*
 * Updates labels, signs, sounds, bodies and the cue, keeping no state of its own between calls.
 * Null arguments and absent components are skipped, so a screen lacking some of these objects can
 * use the same functions.
 */
#include "Marcador.h"

#include "audio/AudioSource.h"
#include "physics/Body.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace marcador {

// With five markers and lit 2, children 0 and 1 take the colour and 2 to 4 turn transparent; zero
// or less clears them all, and a value above the child count lights them all.
void ColorearMarcadores(tg::Text* label, int lit, tg::Color on) {
    if (!label) return;
    tg::GameObject& o = label->gameObject();
    for (size_t i = 0; i < o.childCount(); ++i) {
        tg::GameObject* first = o.child(i)->child(0);
        if (tg::Image* img = first ? first->GetComponent<tg::Image>() : nullptr)
            img->SetColor(int(i) < lit ? on : tg::Color{0.f, 0.f, 0.f, 0.f});
    }
}

void ActivarMarcadores(tg::Text* label, int n) {
    if (!label) return;
    // Markers from n onwards keep their state, because nothing is switched off here.
    for (int i = 0; i < n; ++i)
        if (tg::GameObject* m = label->gameObject().child(size_t(i))) m->SetActive(true);
}

void Mostrar(const tg::ObjectRef& o, bool shown) {
    if (o) o->SetActive(shown);
}

void MostrarTodos(std::initializer_list<tg::ObjectRef> objetos, bool shown) {
    for (const tg::ObjectRef& o : objetos) Mostrar(o, shown);
}

void UnCartel(const tg::ObjectRef& cartel, std::initializer_list<tg::ObjectRef> carteles) {
    // The chosen sign may itself be in the list; it is passed over here and handled below.
    for (const tg::ObjectRef& o : carteles)
        if (o.get() != cartel.get()) Mostrar(o, false);
    // Shown again even when it already is, so that a sign that times out starts its time anew.
    if (cartel) {
        cartel->SetActive(false);
        cartel->SetActive(true);
    }
}

void SonarChoque(tg::AudioSource* fuente, const tg::GameObject& other, const std::string& choqueBola,
                 const std::string& choqueBorde, const std::string& choquePalo) {
    if (!fuente) return;
    const std::string& tag = other.tag();
    if (tag == "Bola" || tag == "BolaFutbol")
        fuente->PlayOneShot(choqueBola, 1.f);
    else if (tag == "Borde")
        fuente->PlayOneShot(choqueBorde, 1.f);
    else if (tag == "Palo")
        fuente->PlayOneShot(choquePalo, 1.f);
}

void DetenerMesa(tg::World& world, tg::GameObject* futbol) {
    for (tg::GameObject* b : world.FindObjectsWithTag("Bola"))
        if (auto* body = b->GetComponent<tg::Body>()) body->Halt();
    // The search for "Bola" doesn't cover the football, which goes by another tag, so the caller
    // hands it in.
    if (futbol && futbol->activeInHierarchy())
        if (auto* body = futbol->GetComponent<tg::Body>()) body->Halt();
}

void LineaFinal(tg::World& world, const char* objeto, const std::string& nombre, int goles, tg::Color color) {
    tg::GameObject* o = world.Find(objeto);
    if (!o) return;
    if (auto* t = o->GetComponent<tg::Text>()) {
        t->SetColor(color);
        t->SetText(nombre);
    }
    // The count is written separately from the name, so an object without a first child still
    // shows its name.
    if (tg::GameObject* first = o->child(0))
        if (auto* count = first->GetComponent<tg::Text>()) count->SetText(std::to_string(goles));
}

void IndicadorEfecto(tg::GameObject* linea, tg::GameObject* izquierda, tg::GameObject* derecha, float y) {
    auto show = [](tg::GameObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    // Each band sets all three objects, so nothing from an earlier value lingers: -0.8 leaves just
    // the left arrow, 0.2 just the line.
    if (y < -0.5f) {
        show(linea, false);
        show(izquierda, true);
        show(derecha, false);
    } else if (y > -0.5f && y < 0.5f) {
        show(linea, true);
        show(izquierda, false);
        show(derecha, false);
    } else if (y > 0.5f) {
        show(linea, false);
        show(izquierda, false);
        show(derecha, true);
    }
}

void GirarPalo(tg::GameObject* palo, bool derecha, bool izquierda, float gradosPorSegundo, float dt) {
    if (!palo) return;
    // At 30 degrees per second and a dt of 0.02 the yaw changes by 0.6 degrees. The other two
    // angles are written as constants, so no tilt builds up. The left step reads the yaw afresh
    // after the right step has written it, which is why holding both cancels out.
    if (derecha) palo->SetEulerAngles({0.f, palo->eulerAngles().y + gradosPorSegundo * dt, 90.f});
    if (izquierda) palo->SetEulerAngles({0.f, palo->eulerAngles().y - gradosPorSegundo * dt, 90.f});
}

}  // namespace marcador

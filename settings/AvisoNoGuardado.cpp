/*
 * Builds a hidden notice, shows it when a save fails and hides it again by a timer. Construir has
 * to run first, because Informar looks the notice up by name under the canvas; without it, a
 * failed save leaves only the console line.
 */
#include "AvisoNoGuardado.h"

#include "app/Services.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

constexpr const char* kTexto = "AvisoNoGuardadoTexto";

}  // namespace

void AvisoNoGuardado::Construir(tg::World& w, tg::GameObject& canvas) {
    tg::GameObject& o = w.CreateObject(kNombre, &canvas);
    o.AddComponent<tg::RectTransform>(tg::RectTransformDef::At({0.5f, 1.f}, {0.f, -120.f}, {640.f, 64.f}));
    o.AddComponent<tg::Image>(
        tg::ImageDef{.color = {0.55f, 0.08f, 0.08f, 0.9f}, .cornerRadius = 18.f, .raycastTarget = false});
    tg::GameObject& t = w.CreateObject(kTexto, &o);
    t.AddComponent<tg::RectTransform>(tg::RectTransformDef::Fill(8.f));
    t.AddComponent<tg::Text>(tg::TextDef{.text = kTextoEspanol,
                                         .fontSize = 30.f,
                                         .bold = true,
                                         .bestFit = true,
                                         .minSize = 10.f,
                                         .maxSize = 30.f});
    o.AddComponent<AvisoNoGuardado>();
    o.SetActive(false);
}

AvisoNoGuardado::AvisoNoGuardado() {
    // Registers the method under the name that Informar passes to Invoke and CancelInvoke; the
    // strings must match.
    Method("Ocultar", &AvisoNoGuardado::Ocultar);
}

void AvisoNoGuardado::Informar(tg::Behaviour& guardador, bool guardado) {
    tg::World& w = guardador.world();
    // A successful write still counts as unsaved when the store has fallen back to memory.
    if (guardado && !tg::Services::Of(w).prefs().FellBackToMemory()) {
        guardador.Log("Datos Guardados");
        return;
    }
    guardador.Log("Datos No Guardados");
    tg::GameObject* canvas = w.Find("CanvasPartido");
    tg::GameObject* aviso = canvas ? canvas->FindDescendant(kNombre) : nullptr;
    if (!aviso) return;
    aviso->SetActive(true);
    if (auto* b = aviso->GetComponent<AvisoNoGuardado>()) {
        // Restarts the countdown: with a second failure 2 seconds after the first, the notice goes
        // at 5 seconds, not 3.
        b->CancelInvoke("Ocultar");
        b->Invoke("Ocultar", kSegundos);
    }
}

void AvisoNoGuardado::Ocultar() {
    gameObject().SetActive(false);
}

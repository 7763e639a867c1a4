/*
 * Builds the match screen's two notices, hidden, and shows one of them after each save. Informar
 * chooses the notice, Mostrar looks it up by name, activates it and starts a timer, and the timer
 * calls Ocultar on that notice's own behaviour. No pointers are kept between saves, so the object
 * names are what ties building and showing together.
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
constexpr const char* kTextoGuardado = "AvisoGuardadoTexto";

// One hidden notice near the top of the match screen: a coloured card around a label `texto`.
void Aviso(tg::World& w, tg::GameObject& canvas, const char* nombre, const char* texto, const char* palabras,
           tg::Color color, tg::Vec2 size) {
    tg::GameObject& o = w.CreateObject(nombre, &canvas);
    o.AddComponent<tg::RectTransform>(tg::RectTransformDef::At({0.5f, 1.f}, {0.f, -120.f}, size));
    o.AddComponent<tg::Image>(tg::ImageDef{.color = color, .cornerRadius = 18.f, .raycastTarget = false});
    tg::GameObject& t = w.CreateObject(texto, &o);
    t.AddComponent<tg::RectTransform>(tg::RectTransformDef::Fill(8.f));
    t.AddComponent<tg::Text>(tg::TextDef{
        .text = palabras, .fontSize = 30.f, .bold = true, .bestFit = true, .minSize = 10.f, .maxSize = 30.f});
    o.AddComponent<AvisoNoGuardado>();
    o.SetActive(false);
}

// Shows the notice `nombre` of the match screen for `segundos`, again from the start when it is up.
void Mostrar(tg::World& w, const char* nombre, double segundos) {
    tg::GameObject* canvas = w.Find("CanvasPartido");
    tg::GameObject* aviso = canvas ? canvas->FindDescendant(nombre) : nullptr;
    // With no match screen in this world nothing is shown; Informar has written its console line
    // by then.
    if (!aviso) return;
    aviso->SetActive(true);
    if (auto* b = aviso->GetComponent<AvisoNoGuardado>()) {
        // Drops the timer of an earlier save. With saves at 0 and 1 s, the saved notice would
        // otherwise vanish at 1.5 s; now it stays until 2.5 s.
        b->CancelInvoke("Ocultar");
        b->Invoke("Ocultar", segundos);
    }
}

}  // namespace

void AvisoNoGuardado::Construir(tg::World& w, tg::GameObject& canvas) {
    Aviso(w, canvas, kNombre, kTexto, kTextoEspanol, {0.55f, 0.08f, 0.08f, 0.9f}, {640.f, 64.f});
    Aviso(w, canvas, kNombreGuardado, kTextoGuardado, kTextoGuardadoEspanol, {0.08f, 0.42f, 0.2f, 0.9f},
          {420.f, 56.f});
}

AvisoNoGuardado::AvisoNoGuardado() {
    // Invoke and CancelInvoke find the method by this text, so it must match the string in
    // Mostrar.
    Method("Ocultar", &AvisoNoGuardado::Ocultar);
}

void AvisoNoGuardado::Informar(tg::Behaviour& guardador, bool guardado) {
    tg::World& w = guardador.world();
    // Success from the store is not enough: a record held in memory is lost when the program ends,
    // so it is reported as not saved.
    if (guardado && !tg::Services::Of(w).prefs().FellBackToMemory()) {
        guardador.Log("Datos Guardados");
        Mostrar(w, kNombreGuardado, kSegundosGuardado);
        return;
    }
    guardador.Log("Datos No Guardados");
    Mostrar(w, kNombre, kSegundos);
}

void AvisoNoGuardado::Ocultar() {
    gameObject().SetActive(false);
}

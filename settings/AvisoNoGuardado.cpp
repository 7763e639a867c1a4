#include "AvisoNoGuardado.h"

#include "app/Services.h"
#include "frontend/Idiomas.h"
#include "frontend/TextosIdiomas.h"
#include "prefs/PreferencesStore.h"
#include "runtime/World.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

constexpr const char* kNombre = "AvisoNoGuardado";
// The text in the language files: the match screen's panel "CanvasPartido", label "AvisoNoGuardadoTexto".
constexpr const char* kPanel = "CanvasPartido";
constexpr const char* kEtiqueta = "AvisoNoGuardadoTexto";
// The Spanish text, for a language file that lacks it (as the menu's panels do).
constexpr const char* kTextoEspanol = "No se pudo guardar el partido";

// The notice in the interface language. The files are read only when a save fails.
std::string Texto(tg::World& w) {
    const TextosIdiomas textos = TextosIdiomas::Cargar(
        TextosIdiomas::CarpetaPorDefecto(), [&w](std::string_view line) { w.console().Engine(line); });
    const std::vector<std::string> lista = textos.Lista(IdiomaDePaneles(w), kPanel, {kEtiqueta});
    return lista.empty() || lista[0].empty() ? kTextoEspanol : lista[0];
}

// The notice's object under the match screen's canvas, made on first use; null without a match screen.
tg::GameObject* Aviso(tg::World& w) {
    tg::GameObject* canvas = w.Find("CanvasPartido");
    if (!canvas) return nullptr;
    if (tg::GameObject* hecho = canvas->FindDescendant(kNombre)) return hecho;
    tg::GameObject& o = w.CreateObject(kNombre, canvas);
    o.AddComponent<tg::RectTransform>(tg::RectTransformDef::At({0.5f, 1.f}, {0.f, -120.f}, {640.f, 64.f}));
    o.AddComponent<tg::Image>(
        tg::ImageDef{.color = {0.55f, 0.08f, 0.08f, 0.9f}, .cornerRadius = 18.f, .raycastTarget = false});
    tg::GameObject& t = w.CreateObject(std::string(kNombre) + "Texto", &o);
    t.AddComponent<tg::RectTransform>(tg::RectTransformDef::Fill(8.f));
    t.AddComponent<tg::Text>(
        tg::TextDef{.fontSize = 30.f, .bold = true, .bestFit = true, .minSize = 10.f, .maxSize = 30.f});
    o.AddComponent<AvisoNoGuardado>();
    return &o;
}

}  // namespace

AvisoNoGuardado::AvisoNoGuardado() {
    Method("Ocultar", &AvisoNoGuardado::Ocultar);
}

void AvisoNoGuardado::Informar(tg::Behaviour& guardador, bool guardado) {
    tg::World& w = guardador.world();
    if (guardado && !tg::Services::Of(w).prefs().FellBackToMemory()) {
        guardador.Log("Datos Guardados");
        return;
    }
    guardador.Log("Datos No Guardados");
    tg::GameObject* aviso = Aviso(w);
    if (!aviso) return;
    if (tg::GameObject* t = aviso->FindDescendant(std::string(kNombre) + "Texto"))
        if (auto* text = t->GetComponent<tg::Text>()) text->SetText(Texto(w));
    aviso->SetActive(true);
    if (auto* b = aviso->GetComponent<AvisoNoGuardado>()) {
        b->CancelInvoke("Ocultar");
        b->Invoke("Ocultar", kSegundos);
    }
}

void AvisoNoGuardado::Ocultar() {
    gameObject().SetActive(false);
}

/*
 * Puts two labels under the whistle sign and fills the shown one from the inactive one's wording.
 * Construir comes first; Mostrar then looks both up by name on each call, so no pointer is kept
 * between calls.
 */
#include "CartelDosTiros.h"

#include <string>
#include <string_view>

#include "ControladorPartidoBase.h"
#include "LadoPartido.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace cartel_dos_tiros {
namespace {

constexpr std::string_view kMarca = "{rival}";

// Null when the sign, the named object or its Text is missing, so callers test a single pointer.
tg::Text* TextoDe(tg::GameObject* cartel, const char* nombre) {
    tg::GameObject* o = cartel ? cartel->FindDescendant(nombre) : nullptr;
    return o ? o->GetComponent<tg::Text>() : nullptr;
}

}  // namespace

void Construir(tg::World& w, tg::GameObject& silbato) {
    auto linea = [&](const char* nombre, const char* texto) -> tg::GameObject& {
        tg::GameObject& o = w.CreateObject(nombre, &silbato);
        o.AddComponent<tg::RectTransform>(tg::RectTransformDef::At({0.5f, 0.f}, {0.f, -22.f}, {560.f, 40.f}));
        o.AddComponent<tg::Text>(tg::TextDef{.text = texto,
                                             .fontSize = 28.f,
                                             .color = {1.f, 0.84f, 0.2f, 1.f},
                                             .bold = true,
                                             .outline = {0.f, 0.f, 0.f, 0.85f}});
        return o;
    };
    linea(kTexto, "");
    linea(kFormato, kFormatoEspanol).SetActive(false);
}

void Mostrar(ControladorPartidoBase& c) {
    tg::GameObject* cartel = c.SilbatoCartel.get();
    tg::Text* linea = TextoDe(cartel, kTexto);
    if (!linea) return;
    LadoPartido* activo = c.LadoActivo();
    LadoPartido* rival = activo ? c.Rival(*activo) : nullptr;
    // Without a rival the line is blanked, or the name from an earlier foul would stay.
    if (!rival) {
        linea->SetText("");
        return;
    }
    const tg::Text* formato = TextoDe(cartel, kFormato);
    std::string texto = formato ? formato->text() : std::string(kFormatoEspanol);
    // Only the first marker is replaced: for a rival called Ana, "{rival} tiene dos tiros" becomes
    // "Ana tiene dos tiros". A template without the marker is shown as it is.
    if (const size_t at = texto.find(kMarca); at != std::string::npos)
        texto.replace(at, kMarca.size(), rival->NombrePlayer);
    linea->SetText(texto);
}

}  // namespace cartel_dos_tiros

/*
 * Chooses each frame between the landscape and portrait places of the listed objects, and rewrites
 * them only when the scale or reading direction differs from the one applied last. Agregar takes
 * the object's present place as the landscape one, so it must run before a portrait place has been
 * applied to that object.
 */
#include "DisposicionVertical.h"

#include <algorithm>

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "text/Script.h"
#include "ui/RectTransform.h"
#include "ui/UiScreen.h"

void DisposicionVertical::Agregar(tg::GameObject& objeto, Colocacion vertical, bool espejo) {
    auto* rt = objeto.GetComponent<tg::RectTransform>();
    if (!rt) return;
    Elemento e;
    e.objeto.Reset(&objeto);
    e.apaisada = {rt->anchorMin(), rt->anchoredPosition()};
    e.vertical = vertical;
    e.escalaApaisada = objeto.localScale().x;
    e.tamanoApaisado = rt->sizeDelta();
    e.espejo = espejo;
    elementos_.push_back(e);
}

void DisposicionVertical::LeerDireccionDe(tg::Text& etiqueta) {
    etiqueta_.Reset(&etiqueta);
    textoLeido_.clear();
    rtl_ = false;
}

bool DisposicionVertical::DerechaAIzquierda() {
    const tg::Text* t = etiqueta_.get();
    if (!t) return rtl_ = false;
    if (t->text() != textoLeido_) {
        textoLeido_ = t->text();
        rtl_ = tg::DetectScript(textoLeido_).direction == tg::TextDirection::RightToLeft;
    }
    return rtl_;
}

float DisposicionVertical::EscalaPara(tg::Vec2 canvas) const {
    // The negated test also turns away a NaN width. A 720 x 1280 canvas gives 1280 / 1000 = 1.28;
    // 720 x 1800 would give 1.8 and is held at 1.6.
    if (!(canvas.x > 0.f) || canvas.y < canvas.x * kProporcionVertical) return 0.f;
    return std::clamp(canvas.y / AltoVertical, 1.f, EscalaMaxima);
}

void DisposicionVertical::OnEnable() {
    // EscalaPara never returns -1, so Aplicar cannot return early and places everything again.
    escala_ = -1.f;
    Aplicar();
}

void DisposicionVertical::Update(float) {
    Aplicar();
}

void DisposicionVertical::Aplicar() {
    const float s = EscalaPara(tg::UiScreen::Of(world()).canvasSize());
    // Taken before DerechaAIzquierda, which overwrites rtl_.
    const bool antes = rtl_;
    const bool rtl = DerechaAIzquierda();
    if (s == escala_ && rtl == antes) return;
    escala_ = s;
    for (Elemento& e : elementos_) {
        tg::GameObject* o = e.objeto.get();
        auto* rt = o ? o->GetComponent<tg::RectTransform>() : nullptr;
        if (!rt) continue;
        const bool vertical = s > 0.f;
        Colocacion c = vertical ? e.vertical : e.apaisada;
        if (!vertical && e.espejo && rtl) {
            // Anchor 0.25 with position 40 becomes anchor 0.75 with position -40.
            c.ancla.x = 1.f - c.ancla.x;
            c.posicion.x = -c.posicion.x;
        }
        const bool crece = vertical && e.vertical.escalada;
        const float escala = crece ? s : e.escalaApaisada;
        rt->SetAnchors(c.ancla, c.ancla);
        rt->SetAnchoredPosition(crece ? c.posicion * s : c.posicion);
        o->SetLocalScale({escala, escala, 1.f});
        // Without a portrait size, the object's size is left alone in both shapes.
        if (e.vertical.tamano.x > 0.f) rt->SetSizeDelta(vertical ? e.vertical.tamano : e.tamanoApaisado);
    }
}

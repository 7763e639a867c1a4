// Lays a menu panel out again for a window taller than wide. The panels are drawn for the landscape
// reference screen (1280 x 720); in a portrait window the same panel would be a thin strip across the
// middle of a tall screen. Each listed object keeps the place the scene gave it (the landscape one) and
// has a second one for portrait windows: an anchor and a position for a scale of 1, both grown by one
// scale `s` that fills the height (between 1 and `EscalaMaxima`). The place follows the window's shape
// while the panel is shown, from the moment it opens.
//
// Objects added as mirrored (columns read in order) also swap sides in landscape while the panel's text
// reads right to left (Arabic, Persian): a label of the panel tells (`LeerDireccionDe`), and the place
// follows it as the language changes.
#pragma once

#include <string>
#include <vector>

#include "runtime/Behaviour.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"
#include "ui/Text.h"

class DisposicionVertical : public tg::Behaviour {
  public:
    // A portrait window: canvas height over width at least this.
    static constexpr float kProporcionVertical = 1.2f;

    struct Colocacion {
        tg::Vec2 ancla{0.5f, 0.5f};  // the point of the parent the object is placed from
        tg::Vec2 posicion{0.f};      // for a scale of 1, reference units
        tg::Vec2 tamano{0.f};        // its size in portrait, at a scale of 1 (zero: the size it has)
        bool escalada = true;        // false: a part placed inside a grown object, which grows with it
    };

    // The height the portrait arrangement takes at scale 1, reference units, and its largest scale
    // (bounded by the width the widest row needs).
    float AltoVertical = 1000.f;
    float EscalaMaxima = 1.6f;

    // `objeto` gets `vertical` in portrait windows and its current place otherwise; with `espejo`, that
    // place mirrored across the parent's middle while the text reads right to left.
    void Agregar(tg::GameObject& objeto, Colocacion vertical, bool espejo = false);

    // The label whose text tells the panel's reading direction; without one it reads left to right.
    void LeerDireccionDe(tg::Text& etiqueta);

    // The scale of the portrait arrangement for a canvas of that size; 0 when the canvas is not portrait.
    float EscalaPara(tg::Vec2 canvas) const;

    void OnEnable() override;
    void Update(float dt) override;

  private:
    struct Elemento {
        tg::ObjectRef objeto;
        Colocacion apaisada, vertical;
        float escalaApaisada = 1.f;
        tg::Vec2 tamanoApaisado{0.f};
        bool espejo = false;
    };
    void Aplicar();

    std::vector<Elemento> elementos_;
    // The reading direction applied last, and the label's text it was read from (read again only
    // when that text changes, as a language change does).
    bool DerechaAIzquierda();

    float escala_ = -1.f;  // the scale applied last (0: landscape); -1 before the first
    bool rtl_ = false;
    tg::Ref<tg::Text> etiqueta_;
    std::string textoLeido_;
};

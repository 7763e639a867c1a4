// Small builders for the interface of the scenes: every widget is an object with a RectTransform and one
// widget component, laid out on the 1280 x 720 reference canvas (anchored positions y up).
#pragma once

#include <string>

#include "runtime/Math.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace tg {
class Behaviour;
class Button;
class GameObject;
class Image;
class World;
}  // namespace tg

namespace ui {

// The colours of the match screen.
inline constexpr tg::Color kPanel{0.06f, 0.1f, 0.14f, 0.82f};
inline constexpr tg::Color kAcento{1.f, 0.78f, 0.18f, 1.f};
inline constexpr tg::Color kBoton{0.13f, 0.55f, 0.3f, 1.f};
inline constexpr tg::Color kBotonOscuro{0.1f, 0.16f, 0.22f, 0.92f};
inline constexpr tg::Color kBlanco{1.f, 1.f, 1.f, 1.f};

tg::GameObject& Canvas(tg::World& w, const std::string& name, int sortOrder = 0);
tg::GameObject& Nodo(tg::World& w, tg::GameObject& parent, const std::string& name,
                     const tg::RectTransformDef& rect);
tg::Image& Panel(tg::World& w, tg::GameObject& parent, const std::string& name,
                 const tg::RectTransformDef& rect, tg::Color color, float radius = 0.f,
                 const std::string& picture = "");
tg::Text& Etiqueta(tg::World& w, tg::GameObject& parent, const std::string& name,
                   const tg::RectTransformDef& rect, const std::string& text, float size,
                   tg::Color color = kBlanco, bool bold = false);
// A rounded button with an optional icon and label; `method` of `target` runs on click when given.
tg::Button& Boton(tg::World& w, tg::GameObject& parent, const std::string& name,
                  const tg::RectTransformDef& rect, tg::Color color, const std::string& icon,
                  const std::string& label, tg::Behaviour* target = nullptr, const std::string& method = "");

}  // namespace ui

// Shortcuts for building interface trees in scene code and tests: each call creates one object (with its
// children where the widget needs them) under `parent` and returns it.
#pragma once

#include <string>

#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DragArea.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Joystick.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace tg {

class GameObject;
class World;

class UiBuilder {
  public:
    explicit UiBuilder(World& world) : world_(world) {}

    GameObject& AddCanvas(std::string name, const CanvasDef& def = {});
    // An object with only a rect (a group, a layout box).
    GameObject& AddRect(std::string name, GameObject& parent, const RectTransformDef& rect);
    GameObject& AddImage(std::string name, GameObject& parent, const RectTransformDef& rect,
                         const ImageDef& image = {});
    GameObject& AddText(std::string name, GameObject& parent, const RectTransformDef& rect,
                        const TextDef& text);
    // Image + Button; with a label, a child "Text" filling the button.
    GameObject& AddButton(std::string name, GameObject& parent, const RectTransformDef& rect,
                          const ButtonDef& button = {}, const ImageDef& image = {},
                          const TextDef* label = nullptr);
    GameObject& AddSlider(std::string name, GameObject& parent, const RectTransformDef& rect,
                          const SliderDef& slider = {});
    // Image (the background) + InputField.
    GameObject& AddInputField(std::string name, GameObject& parent, const RectTransformDef& rect,
                              const InputFieldDef& field = {}, const ImageDef& background = {});
    GameObject& AddDragArea(std::string name, GameObject& parent, const RectTransformDef& rect,
                            const DragAreaDef& area = {});
    // Image (the base) + Joystick, with a centred child named def.handleName: Image of `handleSize`.
    GameObject& AddJoystick(std::string name, GameObject& parent, const RectTransformDef& rect,
                            const JoystickDef& stick = {}, const ImageDef& base = {},
                            const ImageDef& handle = {}, Vec2 handleSize = {60.f, 60.f});

  private:
    World& world_;
};

}  // namespace tg

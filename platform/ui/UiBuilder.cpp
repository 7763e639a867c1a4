/*
 * Builds widget objects by layering: AddRect creates the child object with its rect, AddImage and
 * AddText add a visual to it, and the composite widgets add their behaviour component on top.
 * Picture and behaviour therefore share one object, and the returned reference is that object, not
 * a child. The builder holds only the world reference, so the world must outlive it.
 */
#include "ui/UiBuilder.h"

#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace tg {

// The only call without a parent, and the only one that adds no RectTransform itself; its result
// can serve as the parent for the others.
GameObject& UiBuilder::AddCanvas(std::string name, const CanvasDef& def) {
    GameObject& o = world_.CreateObject(std::move(name));
    o.AddComponent<Canvas>(def);
    return o;
}

GameObject& UiBuilder::AddRect(std::string name, GameObject& parent, const RectTransformDef& rect) {
    GameObject& o = world_.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>(rect);
    return o;
}

GameObject& UiBuilder::AddImage(std::string name, GameObject& parent, const RectTransformDef& rect,
                                const ImageDef& image) {
    GameObject& o = AddRect(std::move(name), parent, rect);
    o.AddComponent<Image>(image);
    return o;
}

GameObject& UiBuilder::AddText(std::string name, GameObject& parent, const RectTransformDef& rect,
                               const TextDef& text) {
    GameObject& o = AddRect(std::move(name), parent, rect);
    o.AddComponent<Text>(text);
    return o;
}

GameObject& UiBuilder::AddButton(std::string name, GameObject& parent, const RectTransformDef& rect,
                                 const ButtonDef& button, const ImageDef& image, const TextDef* label) {
    GameObject& o = AddImage(std::move(name), parent, rect, image);
    o.AddComponent<Button>(button);
    // Each label child has the same name, "Text", so look it up through its button and not by name
    // across the world. A null label adds no child.
    if (label) AddText("Text", o, RectTransformDef::Fill(), *label);
    return o;
}

GameObject& UiBuilder::AddSlider(std::string name, GameObject& parent, const RectTransformDef& rect,
                                 const SliderDef& slider) {
    // No Image is added here, unlike for a button or an input field.
    GameObject& o = AddRect(std::move(name), parent, rect);
    o.AddComponent<Slider>(slider);
    return o;
}

GameObject& UiBuilder::AddInputField(std::string name, GameObject& parent, const RectTransformDef& rect,
                                     const InputFieldDef& field, const ImageDef& background) {
    GameObject& o = AddImage(std::move(name), parent, rect, background);
    o.AddComponent<InputField>(field);
    return o;
}

GameObject& UiBuilder::AddDragArea(std::string name, GameObject& parent, const RectTransformDef& rect,
                                   const DragAreaDef& area) {
    GameObject& o = AddRect(std::move(name), parent, rect);
    o.AddComponent<DragArea>(area);
    return o;
}

GameObject& UiBuilder::AddJoystick(std::string name, GameObject& parent, const RectTransformDef& rect,
                                   const JoystickDef& stick, const ImageDef& base, const ImageDef& handle,
                                   Vec2 handleSize) {
    GameObject& o = AddImage(std::move(name), parent, rect, base);
    // The component is added before the handle child exists, so a Joystick cannot count on finding
    // its handle while it is being added.
    o.AddComponent<Joystick>(stick);
    // A copy, so the caller's definition keeps its own raycastTarget.
    ImageDef h = handle;
    h.raycastTarget = false;  // the press belongs to the joystick wherever the handle is
    AddImage(stick.handleName, o, RectTransformDef::At({0.5f, 0.5f}, {0.f, 0.f}, handleSize), h);
    return o;
}

}  // namespace tg

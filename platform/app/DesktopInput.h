// The desktop's own ways of playing, turned into the game's controls: Escape goes back, the mouse
// wheel turns the cue, and a game controller plays the whole game. Nothing here knows the rules: every
// input acts on a widget of the screen exactly as a pointer would, so it does only what that widget
// does at that moment (a turn button that is hidden or switched off while the player may not aim
// turns nothing, whoever presses it).
//
//   Escape, controller B or Start   clicks the frontmost button in view marked goesBack (ButtonDef)
//   wheel                           holds a cue-turn button for kWheelSeconds per notch (away: left);
//                                   over a scroll view the run loop scrolls it instead (UISystem)
//   left stick, sideways            holds a cue-turn button while pushed
//                                   (both only while the `aiming` widget is in view)
//   right and left trigger          raise and lower the power slider, full range in kPowerSeconds
//   controller X                    clicks the first strike binding in view (strike, place ball)
//   right stick                     moves the controller's pointer; A presses it (click, drag)
//   d-pad                           moves the pointer to the nearest button in view that way
//
// The keyboard (the window's key events and the script's `key` commands come here alike):
//   Left / Right     hold a cue-turn button while held (a tap turns one wheel notch)
//   Up / Down        raise and lower the power slider: a step per press, then on while held
//   Space            clicks the strike binding in view; Enter the place-ball binding; Tab the
//                    next-ball binding
//   Escape           as the controller's B (the frontmost back button)
// While no match control is in view the keys work the menus instead: Tab and Shift+Tab move the
// keyboard focus through the buttons, sliders and text fields in view (paint order), the arrows move it
// to the nearest one that way (Left and Right move a focused slider instead), Enter and Space click the
// focused button. While a text field has the focus the keys are its own, and Tab goes on to the next
// field.
//
// The game names its widgets in InputBindings. A System of the world; the run loop feeds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GamepadState.h"
#include "render/WindowEvent.h"
#include "runtime/Math.h"
#include "runtime/System.h"
#include "runtime/World.h"

namespace tg {

class Button;
class GameObject;
class Widget;

struct InputBindings {
    std::string turnLeft;             // held button that turns the cue anticlockwise
    std::string turnRight;            // and clockwise
    std::string aiming;               // a button in view exactly while the player may aim (strike)
    std::string power;                // the power slider
    std::vector<std::string> strike;  // the controller's action button clicks the first one in view
    std::string strikeKey;            // Space clicks it
    std::string placeKey;             // Enter clicks it
    std::string nextBallKey;          // Tab clicks it
};

class DesktopInput : public System {
  public:
    static constexpr float kWheelSeconds = 0.05f;  // cue turning per wheel notch (game seconds)
    static constexpr float kPowerSeconds = 1.2f;   // triggers: the slider's whole range at full pull
    static constexpr float kStickDeadZone = 0.4f;
    static constexpr float kPointerSpeed = 1.1f;    // right stick: screen heights per second
    static constexpr float kPowerKeyStep = 0.05f;   // Up / Down: share of the power range per press
    static constexpr float kSliderKeyStep = 0.05f;  // Left / Right on a focused slider of a menu

    explicit DesktopInput(World& world);
    static DesktopInput& Of(World& world) { return world.GetSystem<DesktopInput>(); }

    void SetBindings(InputBindings bindings) { bindings_ = std::move(bindings); }
    const InputBindings& bindings() const { return bindings_; }

    // Escape: true when a back button was clicked.
    bool Back();
    // Wheel notches (positive away from the user).
    void Wheel(float notches);
    // The controller as it is this frame; `dt` is the frame's time in seconds.
    void Gamepad(const GamepadState& state, float dt);
    // Where the controller's pointer is (screen pixels), and whether it moved since the last call.
    Vec2 pointer() const { return pointer_; }
    bool TakePointerMoved();

    // The button is shown, switched on, on screen and not covered at its centre.
    bool InView(const Widget& widget, const GameObject& object) const;

    // A key went down (`repeat`: the system's auto-repeat while held; `modifiers`: KeyModifier bits)
    // or up. Key is render/WindowEvent.h's.
    void KeyDown(Key key, bool repeat, uint8_t modifiers);
    void KeyUp(Key key);
    // How many keys went down so far (the system's repeats not counted), whatever they did.
    uint64_t keyDownCount() const { return keyDowns_; }

    void BeginFrame(float dt) override;
    void OnSceneUnload() override;

  private:
    enum Turn { kLeft, kRight };
    GameObject* BoundButton(const std::string& name) const;
    bool MayAim() const;
    void HoldTurn(Turn turn, bool hold);
    void StepPower(float amount);
    void StepToButton(Vec2 direction);
    void ClickStrike();
    bool ClickBound(const std::string& name);
    // Some control of the match is in view: the keys are the match's, not the menus'.
    bool MatchInView() const;
    // The buttons and text fields in view, in paint order.
    std::vector<std::pair<Widget*, GameObject*>> Focusables() const;
    Widget* FocusedWidget() const;
    void FocusWidget(Widget* widget);
    void MoveFocus(int step, bool fieldsOnly);
    void MoveFocusTowards(Vec2 direction);
    bool ActivateFocus();
    bool StepFocusedSlider(int sign);

    InputBindings bindings_;
    float wheelLeft_[2] = {0.f, 0.f};  // seconds of wheel turning still owed, per direction
    bool stickHolds_[2] = {false, false};
    bool holding_[2] = {false, false};   // the turn buttons held by this class
    bool keyHolds_[2] = {false, false};  // Left / Right held
    int powerKey_ = 0;                   // +1 Up held, -1 Down held
    GamepadState last_;
    Vec2 pointer_{-1.f};
    bool pointerMoved_ = false;
    bool pointerDown_ = false;
    uint64_t keyDowns_ = 0;
};

}  // namespace tg

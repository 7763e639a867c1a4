/*
 * Turns whatever controller SDL offers into one plain GamepadState per call, and can also plug in
 * a simulated controller. Open must succeed first: until then Poll returns an empty state and
 * AttachVirtual returns null. Poll does all the device handling itself, noticing a removal,
 * searching for a replacement and then reading it, so callers handle no plug events. A simulated
 * controller goes through the same SDL path, and its values show up once Poll has updated SDL.
 */
#include "GamepadDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace tg {

namespace {

// SDL's range is lopsided: -32768 / 32767 falls slightly below -1, and the clamp brings it back.
float Axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    return std::clamp(float(SDL_GameControllerGetAxis(c, a)) / 32767.f, -1.f, 1.f);
}

// SDL's button numbering is the order of GamepadButton.
static_assert(int(GamepadButton::A) == SDL_CONTROLLER_BUTTON_A);
// Poll casts button indices straight to SDL's enum, so a reordering of GamepadButton has to fail
// here rather than swap buttons silently.
static_assert(int(GamepadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(int(GamepadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

}  // namespace

struct GamepadDevice::Impl {
    LogFn log;
    bool started = false;
    SDL_GameController* controller = nullptr;
    std::string name;

    // Also clears the name, so name() is empty as soon as the controller is gone. With no
    // controller open it changes nothing.
    void Close() {
        if (controller) SDL_GameControllerClose(controller);
        controller = nullptr;
        name.clear();
    }
};

GamepadDevice::GamepadDevice(LogFn log) : impl_(new Impl{std::move(log)}) {}

// The controller is closed while its subsystem is still running. SDL counts subsystem starts, so
// only a start that succeeded is balanced by a quit.
GamepadDevice::~GamepadDevice() {
    impl_->Close();
    if (impl_->started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadDevice::Open() {
    if (impl_->started) return true;
    // The game reads the controller every frame, also while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        EmitLog(impl_->log, std::string("game controllers: not available (") + SDL_GetError() + ")");
        return false;
    }
    impl_->started = true;
    return true;
}

GamepadState GamepadDevice::Poll() {
    GamepadState s;
    Impl& m = *impl_;
    if (!m.started) return s;
    SDL_GameControllerUpdate();
    // The update above refreshes the attached flag. After a removal the search below runs in the
    // same call, so another controller can take over without an empty frame.
    if (m.controller && !SDL_GameControllerGetAttached(m.controller)) {
        EmitLog(m.log, "game controller removed: " + m.name);
        m.Close();
    }
    if (!m.controller) {
        // Joysticks without a game-controller mapping are skipped, and one that fails to open
        // passes the turn to the next index.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            m.controller = SDL_GameControllerOpen(i);
            if (!m.controller) continue;
            const char* n = SDL_GameControllerName(m.controller);
            m.name = n ? n : "controller";
            EmitLog(m.log, "game controller: " + m.name);
            break;
        }
        // The default state has connected false and nothing held. The search is repeated at the
        // next call.
        if (!m.controller) return s;
    }
    SDL_GameController* c = m.controller;
    s.connected = true;
    s.leftStick = {Axis(c, SDL_CONTROLLER_AXIS_LEFTX), Axis(c, SDL_CONTROLLER_AXIS_LEFTY)};
    s.rightStick = {Axis(c, SDL_CONTROLLER_AXIS_RIGHTX), Axis(c, SDL_CONTROLLER_AXIS_RIGHTY)};
    // SDL reports triggers from 0 up; the max keeps the promised 0..1 range even if a device gives
    // a negative value.
    s.leftTrigger = std::max(0.f, Axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    s.rightTrigger = std::max(0.f, Axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    for (int b = 0; b < int(GamepadButton::Count); ++b)
        s.Set(GamepadButton(b), SDL_GameControllerGetButton(c, SDL_GameControllerButton(b)) != 0);
    return s;
}

// The reference stays valid for this object's lifetime, but its text changes when Poll opens or
// loses a controller.
const std::string& GamepadDevice::name() const {
    return impl_->name;
}

std::unique_ptr<GamepadDevice::Virtual> GamepadDevice::AttachVirtual() {
    if (!impl_->started) return nullptr;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "TacoGol virtual controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        EmitLog(impl_->log,
                std::string("game controllers: cannot attach a virtual one (") + SDL_GetError() + ")");
        return nullptr;
    }
    std::unique_ptr<Virtual> v(new Virtual(index));
    v->joystick_ = SDL_JoystickOpen(index);
    if (!v->joystick_) {
        SDL_JoystickDetachVirtual(index);
        EmitLog(impl_->log,
                std::string("game controllers: cannot open the virtual one (") + SDL_GetError() + ")");
        return nullptr;
    }
    return v;
}

GamepadDevice::Virtual::~Virtual() {
    if (joystick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    SDL_JoystickDetachVirtual(index_);
}

void GamepadDevice::Virtual::SetStick(bool left, Vec2 value) {
    auto* j = static_cast<SDL_Joystick*>(joystick_);
    // Clamping comes before the conversion because a value outside Sint16 could not be
    // represented. For example, 0.5 becomes 16383, the fraction being dropped.
    const auto raw = [](float v) { return Sint16(std::clamp(v, -1.f, 1.f) * 32767.f); };
    SDL_JoystickSetVirtualAxis(j, left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX,
                               raw(value.x));
    SDL_JoystickSetVirtualAxis(j, left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY,
                               raw(value.y));
}

// Released gives -32768, a full pull 32767 and half a pull 0, so writing 0 to the raw axis would
// mean half pulled, not released.
void GamepadDevice::Virtual::SetTrigger(bool left, float value) {
    SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick_),
                               left ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                               // A trigger's joystick axis runs over the whole range, released at its bottom.
                               Sint16(-32768.f + std::clamp(value, 0.f, 1.f) * 65535.f));
}

void GamepadDevice::Virtual::SetButton(GamepadButton button, bool held) {
    SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), int(button), held ? 1 : 0);
}

}  // namespace tg

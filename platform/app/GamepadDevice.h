// The game controllers plugged in, through SDL's game-controller layer (which maps every known make
// to the common layout of GamepadState). The first controller that appears is used; when it goes away
// the next one found is. Platform types never leave GamepadDevice.cpp.
//
// Poll() reads the controller's state as of now; call it once a frame from the main thread. In a
// window run the window's event pump keeps SDL's view of the device current; Poll() also updates it,
// so it works without a window too.
#pragma once

#include <memory>
#include <string>

#include "GamepadState.h"
#include "prefs/LogFn.h"

namespace tg {

class GamepadDevice {
  public:
    explicit GamepadDevice(LogFn log = {});
    ~GamepadDevice();
    GamepadDevice(const GamepadDevice&) = delete;
    GamepadDevice& operator=(const GamepadDevice&) = delete;

    // Starts SDL's controller support; false (with one log line) when it cannot be had.
    bool Open();
    GamepadState Poll();
    // The name of the controller in use; empty when none is.
    const std::string& name() const;

    // A controller for tests, attached to SDL like a plugged-in one and driven by the test. Needs
    // an opened GamepadDevice (for SDL's controller support); detached when destroyed.
    class Virtual {
      public:
        ~Virtual();
        void SetStick(bool left, Vec2 value);     // each axis -1..1
        void SetTrigger(bool left, float value);  // 0..1
        void SetButton(GamepadButton button, bool held);

      private:
        friend class GamepadDevice;
        explicit Virtual(int index) : index_(index) {}
        int index_;
        void* joystick_ = nullptr;
    };
    // Null (with a log line) when SDL cannot attach one.
    std::unique_ptr<Virtual> AttachVirtual();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tg

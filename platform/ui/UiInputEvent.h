// Input queued for the interface by the program (or by automation) and dispatched by UISystem at the
// start of the next frame, in the order pushed.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Math.h"

namespace tg {

// Keys the interface reacts to; the program maps its own key codes onto these.
enum class UiKey : uint8_t { Backspace, Enter, Escape, Tab };

enum class UiInputType : uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,  // the pointer went away without lifting (touch cancelled, window lost focus)
    TextInput,      // text: committed UTF-8 (one key, or an input method's result)
    TextEditing,    // text: the input method's composition so far (empty: none); editCursor in codepoints
    Key,
};

struct UiInputEvent {
    UiInputType type = UiInputType::PointerMove;
    int pointerId = 0;
    Vec2 screen{0.f};  // pixels, origin top left, y down
    std::string text;
    int editCursor = 0;
    int editLength = 0;
    UiKey key = UiKey::Enter;
};

}  // namespace tg

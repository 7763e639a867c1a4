// The test card's interface: every kind of widget (images plain, rounded and with pictures, labels,
// buttons, a slider, an input field, a drag area, a joystick) and one line in each of the game's sixteen
// languages with its flag.
#pragma once

namespace tg {
class World;
}

namespace testcard {

void BuildUi(tg::World& world);

}  // namespace testcard

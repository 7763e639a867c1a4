// The benchmark's interface: 30 widgets (panels, buttons, pictures, a slider, an input field, a
// joystick) and 20 text labels in several scripts, like a match screen with its menus open.
#pragma once

namespace tg {
class World;
}

namespace bench {

void BuildUi(tg::World& world);

}  // namespace bench

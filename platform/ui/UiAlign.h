// Where a label sits inside its box.
#pragma once

#include <cstdint>

namespace tg {

enum class UiHAlign : uint8_t { Left, Center, Right };
enum class UiVAlign : uint8_t { Top, Middle, Bottom };

}  // namespace tg

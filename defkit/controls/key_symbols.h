// The toolkit's key symbols (_UIKYCTS) that the composite controls answer, so that bindings do not depend on
// the keyboard.
#pragma once

#include <cstdint>

namespace defkit::controls::key_symbol {

constexpr uint16_t left = 8;
constexpr uint16_t right = 9;
constexpr uint16_t up = 10;
constexpr uint16_t down = 11;
constexpr uint16_t page_up = 14;
constexpr uint16_t page_down = 15;

}  // namespace defkit::controls::key_symbol

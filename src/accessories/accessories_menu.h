#pragma once

#include "app/state.h"
#include "platform/console.h"

namespace ravelin {

// The accessories menu: the calculator and the arithmetic practice.
void accessories_menu(Console& console, MainLoopState& state);

}  // namespace ravelin

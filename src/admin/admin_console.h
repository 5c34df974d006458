#pragma once

#include "app/state.h"
#include "platform/console.h"

namespace ravelin {

// The hidden administrator console behind 't'.
void admin_console(Console& console, MainLoopState& state);

}  // namespace ravelin

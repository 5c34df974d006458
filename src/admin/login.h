#pragma once

#include "app/state.h"
#include "platform/console.h"

namespace ravelin {

// The hidden administrator login behind '|'.
void admin_login(Console& console, MainLoopState& state);

}  // namespace ravelin

#pragma once

#include "app/state.h"
#include "platform/console.h"

namespace ravelin {

// The credits roll.
void credits(Console& console);

}  // namespace ravelin

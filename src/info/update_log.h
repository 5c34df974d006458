#pragma once

#include "app/state.h"
#include "platform/console.h"

namespace ravelin {

// The update log; ends with its own pause and clear.
void update_log(Console& console);

}  // namespace ravelin

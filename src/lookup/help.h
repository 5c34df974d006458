#pragma once

#include "app/state.h"
#include "platform/console.h"

namespace ravelin {

// The command help of the word search mode; ends with a pause.
void help(Console& console);

}  // namespace ravelin

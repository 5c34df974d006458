#pragma once

#include "app/state.h"
#include "platform/console.h"

namespace ravelin {

// The settings menu: terms of service, language and the maker's web site.
void settings_menu(Console& console);

}  // namespace ravelin

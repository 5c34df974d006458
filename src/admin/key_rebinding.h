#pragma once

#include "app/state.h"
#include "platform/console.h"

namespace ravelin {

// The key rebinding screen, offered once the console has unlocked it.
void geng_gai_an_jian_zu(Console& console);

}  // namespace ravelin

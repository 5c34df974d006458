#pragma once

#include "app/state.h"
#include "platform/console.h"

namespace ravelin {

// The word search mode: asks for pinyin and lists the characters found, until "back".
void word_search_mode(Console& console, MainLoopState& state);

}  // namespace ravelin

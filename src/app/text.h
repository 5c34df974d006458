#pragma once

#include <string_view>

#include "app/state.h"

namespace ravelin {

// One text of a screen in the three display languages. Each screen's table spells out its
// own rule for the Traditional Chinese column (often the English or the Simplified text again).
struct Text {
  std::string_view english;
  std::string_view simplified;
  std::string_view traditional;
};

// The column that `lan` selects.
std::string_view in_display_language(const Text& text);

// The console's own prompts (pause, timed wait) are Chinese only for Simplified Chinese.
inline bool console_prompts_in_chinese() {
  return lan == 1;
}

}  // namespace ravelin

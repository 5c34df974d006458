#include "core/console_prompts.h"

namespace ravelin {

ConsolePrompts console_prompts() {
  using namespace console_prompts_text;
  return {in_display_language(kPause), in_display_language(kCountdownBefore),
          in_display_language(kCountdownAfter)};
}

}  // namespace ravelin

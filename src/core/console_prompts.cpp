/*
 * Builds the console's pause and countdown prompts in one display language from the shared text
 * rows.
 */
#include "core/console_prompts.h"

namespace ravelin {

ConsolePrompts console_prompts(Language language) {
  using namespace console_prompts_text;
  return {in_language(kPause, language), in_language(kCountdownBefore, language),
          in_language(kCountdownAfter, language)};
}

}  // namespace ravelin

/*
 * Writes each help line in the session's language, then waits for a key.
 */
#include "lookup/help.h"

namespace ravelin {

void word_search_help(Console& console, const Session& session) {
  for (const Text& line : help_text::kLines) console.write_line(in_language(line, session));
  console.wait_key();
}

}  // namespace ravelin

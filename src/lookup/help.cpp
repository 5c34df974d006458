#include "lookup/help.h"

namespace ravelin {

void help(Console& console) {
  for (const Text& line : help_text::kLines) console.write_line(in_display_language(line));
  console.wait_key();
}

}  // namespace ravelin

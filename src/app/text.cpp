/*
 * Picks a Text's column by `lan`: 0 gives English, 2 Traditional, and any other value Simplified.
 */
#include "app/text.h"

namespace ravelin {

std::string_view in_display_language(const Text& text) {
  switch (lan) {
    case 0:
      return text.english;
    case 2:
      return text.traditional;
    default:
      return text.simplified;
  }
}

}  // namespace ravelin

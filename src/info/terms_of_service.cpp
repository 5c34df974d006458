/*
 * Shows the terms in the session's language line by line, and waits for a key and clears the
 * screen after each line that ends a page.
 */
#include "info/terms_of_service.h"

namespace ravelin {

void terms_of_service(Console& console, const Session& session) {
  const terms_text::Terms terms = in_language(terms_text::kTerms, session);
  console.clear_screen();
  for (const TermsLine& line : terms) {
    console.write_line(line.text, line.line_ends);
    if (line.ends_page) {
      console.wait_key();
      console.clear_screen();
    }
  }
}

}  // namespace ravelin

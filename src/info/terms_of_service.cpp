#include "info/terms_of_service.h"

namespace ravelin {

void Terms_of_Service(Console& console) {
  const terms_text::Terms terms = in_display_language(terms_text::kTerms);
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

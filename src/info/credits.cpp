#include "info/credits.h"

namespace ravelin {

void credits(Console& console, const Session& session) {
  const auto& lines = credits_text::kLines;
  console.clear_screen();
  // Frame k shows the lines from k on: the top line goes at the end of each frame.
  for (std::size_t first = 0; first < lines.size(); ++first) {
    for (std::size_t line = first; line < lines.size(); ++line) {
      console.write_line(in_language(lines.at(line), session), 2);
    }
    console.sleep_ms(kCreditsFrameMs);
    console.clear_screen();
  }
  const std::string_view closing = in_language(credits_text::kClosing, session);
  if (!closing.empty()) console.write_line(closing, 2);
  console.wait_key();
  console.clear_screen();
}

}  // namespace ravelin

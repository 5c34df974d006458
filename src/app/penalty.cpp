#include "app/penalty.h"

#include <cstdlib>

namespace ravelin {
namespace {

void write_warning(Console& console, int blank_lines_after) {
  console.write_line(in_display_language(penalty_text::kWarning));
  console.write_line(in_display_language(penalty_text::kPunishment), 1 + blank_lines_after);
}

void sit_out_penalty(Console& console) {
  // Drawn from the generator seeded at start-up, so two starts in one second match.
  const int length = std::rand() % kLongestPenalty + 1;
  write_warning(console, 0);
  console.sleep_ms(3000);
  console.clear_screen();
  // A countdown that takes no time shows nothing: without it, each stray key of a script run
  // without pauses would write hundreds of lines.
  if (!console.pauses_take_time()) return;
  for (int left = length; left >= 0; --left) {
    write_warning(console, 1);
    console.write(in_display_language(penalty_text::kCountdownLabel));
    console.write_number(left);
    console.write_line("s");
    console.sleep_ms(1000);
    console.clear_screen();
  }
}

}  // namespace

void invalid_key_penalty(Console& console, MainLoopState& state) {
  console.clear_screen();
  ++state.error_count;
  if (state.error_count >= kPenaltyThreshold && !state.admin_mode) sit_out_penalty(console);
  console.write(in_display_language(penalty_text::kReportStart));
  console.write_number(state.error_count);
  console.write_line(in_display_language(penalty_text::kReportEnd), 2);
  if (state.admin_mode) console.write_line(in_display_language(penalty_text::kAdministrator));
  console.timed_wait();
  console.clear_screen();
}

}  // namespace ravelin

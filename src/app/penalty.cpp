#include "app/penalty.h"

#include <cstdlib>

namespace ravelin {
namespace {

// From this many unmatched keys on, a user who is not an administrator waits first.
inline constexpr int kPenaltyThreshold = 20;
// The longest penalty, in countdown seconds.
inline constexpr int kLongestPenalty = 600;

void write_warning(Console& console, const Session& session, int blank_lines_after) {
  console.write_line(in_language(penalty_text::kWarning, session));
  console.write_line(in_language(penalty_text::kPunishment, session), 1 + blank_lines_after);
}

void sit_out_penalty(Console& console, const Session& session) {
  // Drawn from the generator seeded at start-up, so two starts in one second match.
  const int length = std::rand() % kLongestPenalty + 1;
  write_warning(console, session, 0);
  console.sleep_ms(3000);
  console.clear_screen();
  // A countdown that takes no time shows nothing: without it, each stray key of a script run
  // without pauses would write hundreds of lines.
  if (!console.pauses_take_time()) return;
  for (int left = length; left >= 0; --left) {
    write_warning(console, session, 1);
    console.write(in_language(penalty_text::kCountdownLabel, session));
    console.write_number(left);
    console.write_line("s");
    console.sleep_ms(1000);
    console.clear_screen();
  }
}

}  // namespace

void invalid_key_penalty(Console& console, MainMenuState& state) {
  const Session& session = state.session;
  console.clear_screen();
  ++state.stray_keys;
  if (state.stray_keys >= kPenaltyThreshold && !state.admin.logged_in) {
    sit_out_penalty(console, session);
  }
  console.write(in_language(penalty_text::kReportStart, session));
  console.write_number(state.stray_keys);
  console.write_line(in_language(penalty_text::kReportEnd, session), 2);
  if (state.admin.logged_in) console.write_line(in_language(penalty_text::kAdministrator, session));
  console.timed_wait();
  console.clear_screen();
}

}  // namespace ravelin

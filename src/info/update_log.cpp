/*
 * Prints the session's update log in one pass: the heading, an optional separator, each earlier
 * entry with its closing separator, then the latest entry, a pause and a clear.
 */
#include "info/update_log.h"

namespace ravelin {

void update_log(Console& console, const Session& session) {
  const UpdateLog& log = in_language(update_log_text::kLogs, session);
  console.clear_screen();
  console.write_line(log.heading, log.heading_line_ends);
  if (log.separator_under_heading) console.write_line(update_log_text::kSeparator, 2);
  for (const LogEntry& entry : log.entries) {
    // Two line ends give the blank line that always follows a date.
    console.write_line(entry.date, 2);
    console.write_line(entry.text, entry.text_line_ends);
    console.write_line(update_log_text::kSeparator, entry.separator_line_ends);
  }
  console.write_line(log.latest_heading, 2);
  console.write_line(log.latest_date, 2);
  console.write_line(log.latest_text, 2);
  // Three blank lines between the latest text and the pause.
  console.write_line("", 2);
  console.wait_key();
  console.clear_screen();
}

}  // namespace ravelin

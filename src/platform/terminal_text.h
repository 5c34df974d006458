#pragma once

#include <string>
#include <string_view>

namespace ravelin {

// Text from a data file made safe to show on a terminal, where a control character would be
// obeyed rather than shown: C0 controls and DEL in caret form, as `cat -v` writes them ("^["
// for ESC, "^?" for DEL, "^I" for a tab); C1 controls (U+0080 to U+009F), which have no caret
// form, and bytes that are not UTF-8 as U+FFFD. Everything else is kept as it is. Only for a
// terminal: output to a pipe or a file keeps the data's bytes.
std::string printable_on_terminal(std::string_view utf8);

}  // namespace ravelin

/*
 * Checks printable_on_terminal against a table: printable UTF-8 passes unchanged, C0 controls and
 * DEL show in caret notation (0x1F becomes ^_), and each C1 code point or byte that is not
 * well-formed UTF-8 becomes one U+FFFD.
 */
#include "platform/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ravelin {
namespace {

TEST(PrintableOnTerminal, ShowsControlCharactersInsteadOfSendingThem) {
  struct Case {
    std::string data;
    std::string shown;
  };
  for (const Case& text_case : {
           Case{"把 bā", "把 bā"},
           Case{"\x1b]0;PWNED\x07\x1b[2J", "^[]0;PWNED^G^[[2J"},
           Case{std::string("a\0b", 3), "a^@b"},
           Case{"\t\r\n\x1f\x7f", "^I^M^J^_^?"},
           Case{"\u0080\u009b\u009f\u00a0", "\uFFFD\uFFFD\uFFFD\u00a0"},  // C1; NBSP is not
           Case{"\x9b[2J", "\uFFFD[2J"},                                  // not UTF-8
           Case{"\xe6\x8a", "\uFFFD\uFFFD"},                              // a cut sequence
           Case{"", ""},
       }) {
    // On failure the raw input is streamed as well, so the message names the row that broke.
    EXPECT_EQ(printable_on_terminal(text_case.data), text_case.shown) << text_case.data;
  }
}

}  // namespace
}  // namespace ravelin

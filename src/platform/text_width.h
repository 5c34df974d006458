#pragma once

#include <cstddef>
#include <string_view>

// How wide text is on a terminal, and how wide the terminal is.
namespace ravelin {

// The columns a code point takes: 2 for the wide characters of East Asian scripts (CJK
// ideographs, kana, hangul, fullwidth forms and CJK punctuation), 0 for combining marks and
// controls, 1 for the rest.
int code_point_width(char32_t code_point);

// The columns a UTF-8 text takes; a byte that is not UTF-8 counts as one column (it is shown as
// one replacement character).
std::size_t display_width(std::string_view utf8);

// The columns of the terminal on `fd`, or 0 when it is none or does not say.
std::size_t terminal_columns(int fd);
// The rows of the terminal on `fd`, or 0 when it is none or does not say.
std::size_t terminal_rows(int fd);

}  // namespace ravelin

/*
 * Measures UTF-8 text in terminal columns by decoding it one code point at a time and summing a
 * width looked up in fixed ranges. It also asks the terminal driver for its window size. The
 * ranges are hand-listed blocks, so any code point outside them counts as one column, emoji and
 * scripts not listed included.
 */
#include "platform/text_width.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/utf8.h"

namespace ravelin {

int code_point_width(char32_t c) {
  // C0 controls, DEL and the C1 controls take no column.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
  // The combining-mark blocks, zero-width space, the two joiners and U+FEFF add nothing to the
  // column of the character before them.
  if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
      (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
      (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200B || c == 0x200C || c == 0x200D || c == 0xFEFF) {
    return 0;
  }
  const bool wide = (c >= 0x1100 && c <= 0x115F) ||    // hangul initial consonants
                    (c >= 0x2E80 && c <= 0x303E) ||    // radicals, CJK punctuation
                    (c >= 0x3041 && c <= 0x33FF) ||    // kana, bopomofo, CJK symbols
                    (c >= 0x3400 && c <= 0x4DBF) ||    // extension A
                    (c >= 0x4E00 && c <= 0x9FFF) ||    // unified ideographs
                    (c >= 0xA000 && c <= 0xA4CF) ||    // Yi
                    (c >= 0xAC00 && c <= 0xD7A3) ||    // hangul syllables
                    (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
                    (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
                    (c >= 0xFF00 && c <= 0xFF60) ||    // fullwidth forms
                    (c >= 0xFFE0 && c <= 0xFFE6) ||    // fullwidth signs
                    (c >= 0x1F300 && c <= 0x1F64F) ||  // pictographs, emoticons
                    (c >= 0x1F900 && c <= 0x1F9FF) ||  // supplemental symbols
                    (c >= 0x20000 && c <= 0x3FFFD);    // extensions B and later
  return wide ? 2 : 1;
}

std::size_t display_width(std::string_view utf8) {
  std::size_t width = 0;
  while (!utf8.empty()) {
    const DecodedUtf8 decoded = decode_utf8(utf8);
    // A byte that does not decode counts one column and is stepped over alone; for example,
    // "a\xFFb" is 3 columns, since 0xFF leads no sequence.
    if (decoded.length == 0) {
      ++width;
      utf8.remove_prefix(1);
      continue;
    }
    width += static_cast<std::size_t>(code_point_width(decoded.code_point));
    utf8.remove_prefix(decoded.length);
  }
  return width;
}

std::size_t terminal_columns(int fd) {
  winsize size{};
  // When the ioctl fails, for example on a descriptor that is no terminal, the size is reported as
  // 0 rather than as an error.
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

std::size_t terminal_rows(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_row;
}

}  // namespace ravelin

/*
 * Walks the text one decoded character at a time and rebuilds it: controls become caret pairs, C1
 * controls and bytes that do not decode become U+FFFD, and every other character's bytes are
 * copied unchanged.
 */
#include "platform/terminal_text.h"

#include "platform/utf8.h"

namespace ravelin {

std::string printable_on_terminal(std::string_view utf8) {
  constexpr char32_t kDelete = 0x7F;
  std::string shown;
  shown.reserve(utf8.size());
  while (!utf8.empty()) {
    const DecodedUtf8 decoded = decode_utf8(utf8);
    // A byte that does not decode is stepped over alone and taken as U+FFFD, which is no control,
    // so the next branch replaces it.
    const std::size_t length = decoded.length == 0 ? 1 : decoded.length;
    const char32_t code_point = decoded.length == 0 ? kReplacementCharacter : decoded.code_point;
    if (code_point < 0x20 || code_point == kDelete) {
      shown += '^';
      // Flipping bit 6 maps 0x00 to 0x1F onto '@' to '_'; for example, a tab, 0x09 ^ 0x40 = 0x49,
      // shows as "^I".
      shown += static_cast<char>(code_point ^ 0x40U);  // ESC 0x1B -> '[', DEL 0x7F -> '?'
    } else if (decoded.length == 0 || (code_point >= 0x80 && code_point <= 0x9F)) {
      append_utf8(shown, kReplacementCharacter);
    } else {
      shown.append(utf8.substr(0, length));
    }
    utf8.remove_prefix(length);
  }
  return shown;
}

}  // namespace ravelin

#include "cli/safe_text.h"

#include <cstdio>

#include "platform/utf8.h"

namespace ravelin {

bool is_utf8_text(std::string_view text) {
  while (!text.empty()) {
    const DecodedUtf8 decoded = decode_utf8(text);
    // A length of 0 marks bytes that do not decode. One such sequence anywhere makes the whole
    // text fail, and empty text passes.
    if (decoded.length == 0) return false;
    text.remove_prefix(decoded.length);
  }
  return true;
}

std::string json_for_terminal(std::string_view json) {
  constexpr char kDelete = 0x7F;
  std::string safe;
  safe.reserve(json.size());
  for (std::size_t at = 0; at < json.size(); ++at) {
    const auto byte = static_cast<unsigned char>(json[at]);
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
    const bool c1 = byte == 0xC2 && at + 1 < json.size() &&
                    static_cast<unsigned char>(json[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(json[at + 1]) <= 0x9F;
    if (json[at] != kDelete && !c1) {
      safe += json[at];
      continue;
    }
    const unsigned code_point = c1 ? static_cast<unsigned char>(json[++at]) : byte;
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", code_point);
    safe += escape;
  }
  return safe;
}

}  // namespace ravelin

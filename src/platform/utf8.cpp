#include "platform/utf8.h"

#include <algorithm>

namespace ravelin {
namespace {

constexpr char32_t kLast = 0x10FFFF;

bool is_surrogate(char32_t code_point) {
  return code_point >= 0xD800 && code_point <= 0xDFFF;
}

// The length a lead byte announces, and the smallest code point that needs that length (a
// smaller one would be an overlong form); 0 when the byte leads no sequence.
struct Lead {
  std::size_t length;
  char32_t smallest;
};

Lead lead_of(unsigned char byte) {
  if (byte < 0x80) return {1, 0};
  if ((byte & 0xE0) == 0xC0) return {2, 0x80};
  if ((byte & 0xF0) == 0xE0) return {3, 0x800};
  if ((byte & 0xF8) == 0xF0) return {4, 0x10000};
  return {0, 0};
}

}  // namespace

DecodedUtf8 decode_utf8(std::string_view text) {
  if (text.empty()) return {};
  const auto first = static_cast<unsigned char>(text[0]);
  const Lead lead = lead_of(first);
  if (lead.length == 0 || lead.length > text.size()) return {};
  if (lead.length == 1) return {first, 1};
  char32_t code_point = first & (0x7FU >> lead.length);
  for (std::size_t i = 1; i < lead.length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) return {};
    code_point = (code_point << 6) | (byte & 0x3FU);
  }
  if (code_point < lead.smallest || code_point > kLast || is_surrogate(code_point)) return {};
  return {code_point, lead.length};
}

std::size_t any_character_length(std::string_view text, std::size_t at) {
  return std::max<std::size_t>(decode_utf8(text.substr(at)).length, 1);
}

void append_utf8(std::string& text, char32_t code_point) {
  if (code_point > kLast || is_surrogate(code_point)) code_point = kReplacementCharacter;
  char bytes[4];
  text.append(bytes, write_utf8(code_point, bytes));
}

}  // namespace ravelin

/*
 * Wraps decode_utf8 for the word dictionary, so that `at` moves only by a nonzero decoded length.
 */
#include "dictionary/word_text.h"

#include "platform/utf8.h"

namespace ravelin {

std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return std::nullopt;
  const DecodedUtf8 decoded = decode_utf8(text.substr(at));
  if (decoded.length == 0) return std::nullopt;
  at += decoded.length;
  return decoded.code_point;
}

}  // namespace ravelin

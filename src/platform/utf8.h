#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8, the program's own encoding: the one place that reads and writes its byte sequences.
namespace ravelin {

// What decode_utf8 returns for bytes that are not a well-formed sequence: no code point is
// this large.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

struct DecodedUtf8 {
  char32_t code_point = kNotUtf8;
  std::size_t length = 0;  // bytes the code point took; 0 when the bytes are not UTF-8
};

// The code point at the start of `text`. Only well-formed sequences count: one to four bytes,
// the shortest form, no surrogate and nothing above U+10FFFF. Anything else, an empty or cut
// sequence included, gives kNotUtf8 and length 0.
DecodedUtf8 decode_utf8(std::string_view text);

// Appends the UTF-8 bytes of `code_point`; a value that is no Unicode scalar value (a surrogate,
// or above U+10FFFF) appends U+FFFD instead.
void append_utf8(std::string& text, char32_t code_point);

}  // namespace ravelin

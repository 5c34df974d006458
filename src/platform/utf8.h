#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8, the program's own encoding: the one place that reads and writes its byte sequences.
namespace ravelin {

// U+FFFD, shown for bytes that are no character.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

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

// The length in bytes of the character at `at`: 1 for a byte that does not start a well-formed
// sequence, so that bad bytes are stepped over one at a time. any_character_length works it out
// with the full decoder; character_length takes the common cases inline first.
std::size_t any_character_length(std::string_view text, std::size_t at);
inline std::size_t character_length(std::string_view text, std::size_t at) {
  if (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    // A three-byte sequence with a lead that allows no overlong form and no surrogate: nearly
    // every character of a Chinese text, told here without the full decoder.
    if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && text.size() - at >= 3 &&
        (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80 &&
        (static_cast<unsigned char>(text[at + 2]) & 0xC0) == 0x80) {
      return 3;
    }
  }
  return any_character_length(text, at);
}

// Writes the UTF-8 bytes of `code_point`, a Unicode scalar value, at `out` (room for four) and
// returns the end of what it wrote.
inline char* write_utf8(char32_t code_point, char* out) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (code_point < 0x80) {
    *out++ = byte(code_point);
    return out;
  }
  if (code_point < 0x800) {
    *out++ = byte(0xC0 | (code_point >> 6));
  } else if (code_point < 0x10000) {
    *out++ = byte(0xE0 | (code_point >> 12));
    *out++ = byte(0x80 | ((code_point >> 6) & 0x3F));
  } else {
    *out++ = byte(0xF0 | (code_point >> 18));
    *out++ = byte(0x80 | ((code_point >> 12) & 0x3F));
    *out++ = byte(0x80 | ((code_point >> 6) & 0x3F));
  }
  *out++ = byte(0x80 | (code_point & 0x3F));
  return out;
}

// Appends the UTF-8 bytes of `code_point`; a value that is no Unicode scalar value (a surrogate,
// or above U+10FFFF) appends U+FFFD instead.
void append_utf8(std::string& text, char32_t code_point);

}  // namespace ravelin

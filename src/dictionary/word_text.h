#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Text at the level the word dictionary needs (platform/utf8 does the decoding): code points and
// ASCII classes.
namespace ravelin {

// The code point at `at`, moving `at` past it; nothing (and `at` unchanged) when the bytes there
// are not UTF-8.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at);

// Whether the code point is a Chinese character: a CJK ideograph, radical or ideographic mark.
constexpr bool is_chinese_code_point(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
         (c >= 0x3005 && c <= 0x3007) ||  // 々 〆 〇
         (c >= 0x3400 && c <= 0x4DBF) ||  // extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // the unified ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0x20000 && c <= 0x3FFFF);  // extensions B and later
}

constexpr bool is_ascii_letter(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

constexpr bool is_ascii_digit(char byte) {
  return byte >= '0' && byte <= '9';
}

constexpr char ascii_lower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

}  // namespace ravelin

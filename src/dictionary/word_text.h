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

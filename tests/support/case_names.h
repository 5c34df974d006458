#pragma once

// Names for the cases of a parameterized test. A case is named by the short description it
// carries, never by its input: the name stays the same when cases are added around it, holds
// no character that a regular expression reads, and `ctest -R` selects the test by the name
// that a failure printed. Cases without a description keep GoogleTest's default, their index.

#include <cctype>
#include <string>
#include <string_view>

namespace ravelin::testing {

// `words` as an identifier: every run of characters other than ASCII letters and digits
// becomes one underscore ("stored account" -> "stored_account").
inline std::string identifier(std::string_view words) {
  std::string name;
  bool gap = false;
  for (const char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

// The fourth argument of INSTANTIATE_TEST_SUITE_P for cases whose description is their `what`
// field.
inline constexpr auto kCaseWhat = [](const auto& info) { return identifier(info.param.what); };

}  // namespace ravelin::testing

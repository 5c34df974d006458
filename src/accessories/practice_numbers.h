#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How the practice reads a typed number and writes its rate; apart from the screen so that their
// edge cases can be held to by tests.
namespace ravelin {

// Digits to a number, unchecked: every byte, taken as a signed 8-bit code, adds its code
// minus '0' to ten times the value so far (wrapping, never undefined). Callers check the text.
std::int32_t string_to_int(std::string_view text);

// The rate of correct answers as "%g" prints it. With no question asked it is 0: nothing was
// answered right, and a user should not meet "nan".
std::string format_rate(std::int32_t correct, std::int32_t questions);

}  // namespace ravelin

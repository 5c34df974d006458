#pragma once

// What a key read gives: a byte 0-255, or one of these. The terminal's key reads and the
// console's share them, so a key read from the terminal is the console's key as it comes.
namespace ravelin {

// A wait for a key ran out before one came.
inline constexpr int kNoKey = -1;
// The input has ended (the terminal has gone, a pipe ran dry, the end-of-file key).
inline constexpr int kEndOfInput = -2;
// An escape sequence that a terminal sends for one key (an arrow, a function key), taken whole.
// It is no byte, so no menu entry, binding or answer can match it.
inline constexpr int kSequenceKey = 0x100;

}  // namespace ravelin

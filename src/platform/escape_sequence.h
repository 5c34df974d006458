#pragma once

#include <functional>

#include "platform/keys.h"

namespace ravelin::terminal {

inline constexpr int kEscape = 0x1B;

// A key that began with ESC: ESC itself, or a whole escape sequence.
struct EscapeKey {
  int key = kEscape;  // kEscape, or kSequenceKey for a sequence
  int unread = -1;    // a byte looked at that belongs to no sequence, or -1
};

// Takes the rest of a key whose ESC has been read, from `next`, which gives the next byte or a
// negative number once none has come in time. A CSI sequence (ESC [ parameters, intermediates
// and a final byte from 0x40 to 0x7E, the Linux console's ESC [ [ A as well) or an SS3 sequence
// (ESC O and a final byte) is one key; ESC followed by anything else, or by nothing, is ESC
// alone. A sequence cut short or grown too long ends where it stands.
EscapeKey finish_escape(const std::function<int()>& next);

}  // namespace ravelin::terminal

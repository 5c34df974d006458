#include "platform/escape_sequence.h"

namespace ravelin::terminal {
namespace {

// Longer than any key a terminal sends; a stream of parameter bytes ends here.
constexpr int kLongestSequence = 32;

bool is_final(int byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// Parameter bytes 0x30-0x3F and intermediate bytes 0x20-0x2F.
bool is_inside(int byte) {
  return byte >= 0x20 && byte <= 0x3F;
}

}  // namespace

EscapeKey finish_escape(const std::function<int()>& next) {
  const int introducer = next();
  if (introducer != '[' && introducer != 'O') return {kEscape, introducer < 0 ? -1 : introducer};
  int byte = next();
  if (introducer == '[' && byte == '[') {
    // The Linux console's F1 to F5: ESC [ [ and one letter.
    byte = next();
    return {kSequenceKey, byte < 0 || is_final(byte) ? -1 : byte};
  }
  for (int length = 3; length < kLongestSequence && is_inside(byte); ++length) byte = next();
  if (byte < 0 || is_final(byte) || is_inside(byte)) return {kSequenceKey};
  return {kSequenceKey, byte};
}

}  // namespace ravelin::terminal

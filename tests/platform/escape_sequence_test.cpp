/*
 * Tests finish_escape, which pulls the bytes after an ESC through a callback and returns the key
 * they make, plus any byte it read but did not use. Each Trail case feeds its bytes through a
 * lambda that gives kNoKey once they run out. The test then checks the key, the byte handed back
 * and how many bytes were pulled.
 */
#include "platform/escape_sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"

namespace ravelin::terminal {
namespace {

struct Trail {
  const char* name;
  std::string after_escape;  // the bytes that come in time after the ESC
  int key;
  // The byte read but not part of the key, or -1 when there is none.
  int unread;
  std::size_t taken;  // bytes of `after_escape` read
};

void PrintTo(const Trail& t, std::ostream* os) {
  *os << t.name;
}

class FinishEscape : public ::testing::TestWithParam<Trail> {};

TEST_P(FinishEscape, TakesAWholeSequenceAndLeavesTheRest) {
  const std::string& bytes = GetParam().after_escape;
  std::size_t at = 0;
  // The lambda advances `at` for each byte it gives, so `at` ends as the count of bytes
  // finish_escape took.
  const EscapeKey key = finish_escape(
      [&] { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : kNoKey; });
  EXPECT_EQ(key.key, GetParam().key);
  EXPECT_EQ(key.unread, GetParam().unread);
  // For "[Ae", 2 bytes are taken and 'e' stays in the source; for "e", 1 is taken and 'e' comes
  // back as unread.
  EXPECT_EQ(at, GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FinishEscape,
    ::testing::Values(Trail{"Alone", "", kEscape, -1, 0}, Trail{"Up", "[A", kSequenceKey, -1, 2},
                      Trail{"UpThenMenuKey", "[Ae", kSequenceKey, -1, 2},
                      Trail{"ApplicationUp", "OA", kSequenceKey, -1, 2},
                      Trail{"F1", "OP", kSequenceKey, -1, 2},
                      Trail{"F5", "[15~", kSequenceKey, -1, 4},
                      Trail{"CtrlRight", "[1;5C", kSequenceKey, -1, 5},
                      Trail{"LinuxConsoleF1", "[[A", kSequenceKey, -1, 3},
                      Trail{"CutShort", "[1;", kSequenceKey, -1, 3},
                      Trail{"IntroducerOnly", "[", kSequenceKey, -1, 1},
                      // Not sequences: the byte after the ESC is left for the next read.
                      Trail{"EscapeThenLetter", "e", kEscape, 'e', 1},
                      Trail{"EscapeThenEscape", "\x1b[A", kEscape, 0x1B, 1},
                      Trail{"EscapeThenEndOfFileKey", "\x04", kEscape, 0x04, 1},
                      // A control byte ends a sequence and is left, not swallowed.
                      Trail{"ControlInside", "[1\x04", kSequenceKey, 0x04, 3},
                      Trail{"HighByteInside", "[\xe4", kSequenceKey, 0xE4, 2},
                      Trail{"EndlessParameters", std::string(1, '[') + std::string(100, '1'),
                            kSequenceKey, -1, 31}),
    [](const ::testing::TestParamInfo<Trail>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelin::terminal

/*
 * Tests the UTF-8 helpers. decode_utf8 reads only the first sequence of its input into a code
 * point and a byte length. It gives kNotUtf8 and length 0 for empty, cut, overlong, surrogate,
 * out-of-range and impossible-lead input. append_utf8 must write what the decoder reads back.
 * character_length must agree with any_character_length and counts every ill-formed spot as one
 * byte.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <ios>
#include <ostream>
#include <string>

namespace ravelin {
namespace {

// One row of the decoder table. The name labels the case in failure messages, and length is the
// number of bytes the decoder consumed, which is zero in every row whose code_point is kNotUtf8.
struct Sequence {
  const char* name;
  std::string bytes;
  char32_t code_point;  // kNotUtf8 when the bytes are no well-formed sequence
  std::size_t length;
};

// Prints a case by its name rather than its bytes, which are often not printable.
void PrintTo(const Sequence& sequence, std::ostream* out) {
  *out << sequence.name;
}

class DecodeUtf8 : public ::testing::TestWithParam<Sequence> {};

// Both the code point and the length are checked, so a decoder that reads the right value but
// consumes the wrong number of bytes still fails.
TEST_P(DecodeUtf8, ReadsOneWellFormedSequence) {
  const DecodedUtf8 decoded = decode_utf8(GetParam().bytes);
  EXPECT_EQ(decoded.code_point, GetParam().code_point);
  EXPECT_EQ(decoded.length, GetParam().length);
}

// Worked rows: "\xC3\xBC" gives (0x03 << 6) | 0x3C = 0xFC, two bytes. "\xC1\xA1" would give 0x61,
// which fits one byte, so it is overlong. "\xE0\x9F\xBF" would give 0x7FF, which fits two bytes.
// "\xF4\x90\x80\x80" would give 0x110000, past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeUtf8,
    ::testing::Values(Sequence{"one byte", "a", U'a', 1},
                      Sequence{"the nul byte", std::string(1, '\0'), 0, 1},
                      Sequence{"the last of one byte", "\x7F", 0x7F, 1},
                      Sequence{"two bytes", "\xC3\xBC", U'ü', 2},
                      Sequence{"the first of two bytes", "\xC2\x80", 0x80, 2},
                      Sequence{"three bytes", "\xE5\xA5\xBD", U'好', 3},
                      Sequence{"the first of three bytes", "\xE0\xA0\x80", 0x800, 3},
                      Sequence{"the last before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
                      Sequence{"the last of three bytes", "\xEF\xBF\xBF", 0xFFFF, 3},
                      Sequence{"four bytes", "\xF0\xA0\x80\x80", U'𠀀', 4},
                      Sequence{"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
                      Sequence{"only the first sequence counts", "\xE5\xA5\xBDx", U'好', 3},
                      Sequence{"empty", "", kNotUtf8, 0},
                      Sequence{"a continuation byte alone", "\x80", kNotUtf8, 0},
                      Sequence{"a two-byte sequence cut", "\xC3", kNotUtf8, 0},
                      Sequence{"a three-byte sequence cut", "\xE5\xA5", kNotUtf8, 0},
                      Sequence{"a four-byte sequence cut", "\xF0\xA0\x80", kNotUtf8, 0},
                      Sequence{"a lead byte followed by ASCII", "\xE5\x41\x42", kNotUtf8, 0},
                      Sequence{"overlong ASCII in two bytes", "\xC1\xA1", kNotUtf8, 0},
                      Sequence{"overlong nul", "\xC0\x80", kNotUtf8, 0},
                      Sequence{"overlong in three bytes", "\xE0\x9F\xBF", kNotUtf8, 0},
                      Sequence{"overlong in four bytes", "\xF0\x8F\xBF\xBF", kNotUtf8, 0},
                      Sequence{"the first surrogate", "\xED\xA0\x80", kNotUtf8, 0},
                      Sequence{"the last surrogate", "\xED\xBF\xBF", kNotUtf8, 0},
                      Sequence{"above U+10FFFF", "\xF4\x90\x80\x80", kNotUtf8, 0},
                      Sequence{"a lead byte of no length", "\xF8\x88\x80\x80\x80", kNotUtf8, 0},
                      Sequence{"a byte never in UTF-8", "\xFF", kNotUtf8, 0}),
    [](const ::testing::TestParamInfo<Sequence>& info) {
      // Cases are named by index because the name field holds spaces and signs that GoogleTest
      // does not allow in a test name; PrintTo still shows the readable name.
      return "Case" + std::to_string(info.index);
    });

// The code points sit at each length's edges: 0x7F/0x80, 0x7FF/0x800, 0xFFFF/0x10000, and 0xE000,
// the first value after the surrogates.
TEST(AppendUtf8, WritesEachLengthAsDecodeReadsIt) {
  struct Encoded {
    char32_t code_point;
    std::string bytes;
  };
  for (const Encoded& encoded :
       {Encoded{0, std::string(1, '\0')}, Encoded{0x7F, "\x7F"}, Encoded{0x80, "\xC2\x80"},
        Encoded{U'ü', "\xC3\xBC"}, Encoded{0x7FF, "\xDF\xBF"}, Encoded{0x800, "\xE0\xA0\x80"},
        Encoded{U'好', "\xE5\xA5\xBD"}, Encoded{0xE000, "\xEE\x80\x80"},
        Encoded{0xFFFF, "\xEF\xBF\xBF"}, Encoded{0x10000, "\xF0\x90\x80\x80"},
        Encoded{U'𠀀', "\xF0\xA0\x80\x80"}, Encoded{0x10FFFF, "\xF4\x8F\xBF\xBF"}}) {
    // Starting from "x" shows that append_utf8 appends to the string rather than overwriting it.
    std::string text = "x";
    append_utf8(text, encoded.code_point);
    // The code point is printed in hex so a failure names it by its usual U+ number.
    EXPECT_EQ(text, "x" + encoded.bytes) << std::hex << static_cast<unsigned>(encoded.code_point);
    const DecodedUtf8 decoded = decode_utf8(encoded.bytes);
    EXPECT_EQ(decoded.code_point, encoded.code_point);
    EXPECT_EQ(decoded.length, encoded.bytes.size());
  }
}

// Surrogates, values above U+10FFFF and the kNotUtf8 marker itself must each produce the three
// bytes of U+FFFD instead of an encoding of their own.
TEST(AppendUtf8, WritesTheReplacementForWhatIsNoScalarValue) {
  for (const char32_t code_point :
       {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, kNotUtf8}) {
    std::string text;
    append_utf8(text, code_point);
    EXPECT_EQ(text, "\xEF\xBF\xBD");
  }
}

// The inline lengths agree with the full decoder's, at the edges of the three-byte forms it
// takes by itself.
TEST(CharacterLength, SameAsTheFullDecoder) {
  struct Case {
    std::string text;
    std::size_t at;
    std::size_t length;
  };
  // Each row gives a position inside the text and the expected length there. Every malformed
  // three-byte form counts as one byte, so the caller steps past only the bad lead byte.
  const Case cases[] = {
      {"a", 0, 1},
      {"\xE4\xB8\xAD", 0, 3},      // 中
      {"x\xEF\xBF\xBF", 1, 3},     // U+FFFF
      {"\xED\x9F\xBF", 0, 3},      // U+D7FF, the last before the surrogates
      {"\xED\xA0\x80", 0, 1},      // a surrogate
      {"\xE0\xA0\x80", 0, 3},      // U+0800, the first of three bytes
      {"\xE0\x80\x80", 0, 1},      // overlong
      {"\xE4\xB8", 0, 1},          // cut short
      {"\xE4\x41\x41", 0, 1},      // no continuation
      {"\xF0\x9F\x98\x80", 0, 4},  // four bytes
      {"\x80", 0, 1},              // a continuation alone
      {"ab", 2, 1},                // at the end
  };
  // A position at the end of the text ("ab" at 2) still gives 1, so a loop that adds the length
  // always moves forward.
  for (const Case& one : cases) {
    EXPECT_EQ(character_length(one.text, one.at), one.length) << one.text;
    // The same position through any_character_length: the two functions must never disagree on any
    // row.
    EXPECT_EQ(character_length(one.text, one.at), any_character_length(one.text, one.at))
        << one.text;
  }
}

}  // namespace
}  // namespace ravelin

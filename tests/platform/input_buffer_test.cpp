#include "platform/input_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravelin {
namespace {

// Hands out its text one byte per read, as a slow terminal or pipe can.
class TrickleSource : public ByteSource {
 public:
  explicit TrickleSource(std::string text) : text_(std::move(text)) {}
  std::size_t read_some(char* buffer, std::size_t size) override {
    if (position_ == text_.size() || size == 0) return 0;
    buffer[0] = text_[position_++];
    return 1;
  }

 private:
  std::string text_;
  std::size_t position_ = 0;
};

// A script of reads: 'w' word, 'l' line, 'c' character; each result, or "<end>".
std::vector<std::string> run_reads(InputBuffer& input, const std::string& reads) {
  std::vector<std::string> results;
  for (char read : reads) {
    std::optional<std::string> value;
    if (read == 'w') value = input.read_word();
    if (read == 'l') value = input.read_line();
    if (read == 'c') {
      if (auto byte = input.read_char()) value = std::string(1, static_cast<char>(*byte));
    }
    results.push_back(value ? *value : "<end>");
  }
  return results;
}

struct ReadCase {
  std::string input;
  std::string reads;
  std::vector<std::string> expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.input) << " reads " << c.reads;
}

class InputBufferReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(InputBufferReads, GiveWhatTheSharedBufferHolds) {
  const ReadCase& c = GetParam();
  InputBuffer whole(std::make_unique<StringSource>(c.input));
  EXPECT_EQ(run_reads(whole, c.reads), c.expected);
  InputBuffer trickled(std::make_unique<TrickleSource>(c.input));
  EXPECT_EQ(run_reads(trickled, c.reads), c.expected) << "one byte per read";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputBufferReads,
    ::testing::Values(
        // Words typed ahead on one line are taken by the next reads.
        ReadCase{"ba  ma\tlv\n", "www", {"ba", "ma", "lv"}},
        // All six separators, and bytes of 0x80 and above inside words.
        ReadCase{" \t\n\v\f\r\xb0\xcb\x0bx", "ww", {"\xb0\xcb", "x"}},
        // A word read leaves the line end, so a line read right after gets the empty rest.
        ReadCase{"velthorn\nback\n", "wll", {"velthorn", "", "back"}},
        // Blanks of a line are kept; CR LF ends a line like LF.
        ReadCase{" back \r\nnext", "ll", {" back ", "next"}},
        // The character read skips white space and leaves the rest of its line.
        ReadCase{"\n  yes\n", "cw", {"y", "es"}},
        // At the end: a last word and a last line count, then every read ends.
        ReadCase{"tail", "ww", {"tail", "<end>"}}, ReadCase{"line", "ll", {"line", "<end>"}},
        ReadCase{"   \n\t", "w", {"<end>"}}, ReadCase{"\n\n", "cl", {"<end>", "<end>"}},
        ReadCase{"", "wlc", {"<end>", "<end>", "<end>"}}));

std::string describe_byte(int byte) {
  if (byte < 0) return "<end>";
  if (byte == '\n') return "'\\n'";
  if (byte == '\r') return "'\\r'";
  if (byte >= 0x80) {
    const char* digits = "0123456789ABCDEF";
    return std::string("'\\x") + digits[byte / 16] + digits[byte % 16] + "'";
  }
  return std::string("'") + static_cast<char>(byte) + "'";
}

// A formatted read as text: "number next" (next shown as a C escape), or the outcome's name.
std::string describe(const NumberAndChar& read) {
  using Outcome = NumberAndChar::Outcome;
  switch (read.outcome) {
    case Outcome::converted:
      return std::to_string(read.number) + " " + describe_byte(read.next);
    case Outcome::not_a_number:
      return "<not a number>";
    case Outcome::out_of_range:
      return "<out of range>";
    case Outcome::ended:
      return "<end>";
  }
  return "?";
}

struct FormattedCase {
  std::string input;
  std::vector<std::string> reads;  // one formatted read each
  std::string rest;                // what a line read finds afterwards, or "<end>"
};

void PrintTo(const FormattedCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.input);
}

class FormattedRead : public ::testing::TestWithParam<FormattedCase> {};

TEST_P(FormattedRead, TakesANumberAndTheByteAfterIt) {
  const FormattedCase& c = GetParam();
  for (bool trickle : {false, true}) {
    InputBuffer input(trickle ? std::unique_ptr<ByteSource>(new TrickleSource(c.input))
                              : std::make_unique<StringSource>(c.input));
    std::vector<std::string> reads;
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
      reads.push_back(describe(input.read_number_and_char()));
    }
    EXPECT_EQ(reads, c.reads) << (trickle ? "one byte per read" : "");
    EXPECT_EQ(input.read_line().value_or("<end>"), c.rest) << (trickle ? "one byte per read" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormattedRead,
    ::testing::Values(
        // White space before the number is skipped, line ends too; the byte after is taken
        // whatever it is, so a blank or "=" ends a formula and leaves the rest of the line.
        FormattedCase{" \t\n 12+3\n", {"12 '+'", "3 '\\n'"}, "<end>"},
        FormattedCase{"1 +2\n", {"1 ' '"}, "+2"}, FormattedCase{"1+2=\n", {"1 '+'", "2 '='"}, ""},
        FormattedCase{"3--2\r\n", {"3 '-'", "-2 '\\r'"}, ""},
        FormattedCase{"+7*0042/", {"7 '*'", "42 '/'"}, "<end>"},
        // Bytes of 0x80 and above are bytes like any other.
        FormattedCase{"5\xb3\xfd", {"5 '\\xB3'"}, "\xfd"},
        // The range ends are numbers; one step beyond is not, however long the digits run.
        FormattedCase{"2147483647 -2147483648 ", {"2147483647 ' '", "-2147483648 ' '"}, "<end>"},
        FormattedCase{"2147483648+1\n", {"<out of range>"}, "+1"},
        FormattedCase{"-2147483649\n", {"<out of range>"}, ""},
        FormattedCase{"-00000000000000000000000000000000000012|", {"-12 '|'"}, "<end>"},
        FormattedCase{"99999999999999999999999999999999999999 1", {"<out of range>"}, " 1"},
        // Without a digit nothing converts: a letter stays unread, a lone sign is taken.
        FormattedCase{"abc\n", {"<not a number>", "<not a number>"}, "abc"},
        FormattedCase{"- 5\n", {"<not a number>"}, " 5"},
        FormattedCase{"+-5\n", {"<not a number>"}, "-5"},
        // At the end: a number still counts, a lone sign or nothing ends the input.
        FormattedCase{"42", {"42 <end>", "<end>"}, "<end>"},
        FormattedCase{"  \n-", {"<end>"}, "<end>"}, FormattedCase{"", {"<end>"}, "<end>"}));

TEST(InputBuffer, KeysTakeSingleBytesFromTheSameBuffer) {
  InputBuffer input(std::make_unique<StringSource>("ab cd"));
  EXPECT_EQ(input.get(), 'a');
  EXPECT_EQ(input.read_word(), "b");
  EXPECT_EQ(input.get(), ' ');
  EXPECT_EQ(input.peek(), 'c');
  EXPECT_EQ(input.read_word(), "cd");
  EXPECT_EQ(input.get(), -1);
  EXPECT_EQ(input.peek(), -1);
}

TEST(InputBuffer, LongInputCrossesManyRefills) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "word" + std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
  InputBuffer input(std::make_unique<StringSource>(text));
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(input.read_word(), "word" + std::to_string(i));
  EXPECT_EQ(input.read_word(), std::nullopt);
}

}  // namespace
}  // namespace ravelin

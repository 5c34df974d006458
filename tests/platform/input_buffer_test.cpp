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

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ravelin {

// Where typed input comes from: standard input in the program, a string in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes; 0 means the input has ended.
  virtual std::size_t read_some(char* buffer, std::size_t size) = 0;
};

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string text) : text_(std::move(text)) {}
  std::size_t read_some(char* buffer, std::size_t size) override;

 private:
  std::string text_;
  std::size_t position_ = 0;
};

// True for exactly the six bytes that separate words: blank, tab, LF, VT, FF, CR.
constexpr bool is_white_space(int byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// What the formatted read "%d%c" found.
struct NumberAndChar {
  enum class Outcome {
    converted,     // `number` and `next` hold the number and the byte right after it
    not_a_number,  // no digit where the number should start; that byte stays unread
    out_of_range,  // the digits were taken, but they leave the 32-bit range
    ended,         // the input ended before a number
  };
  Outcome outcome = Outcome::ended;
  std::int32_t number = 0;
  // The byte right after the number, whatever it is (a blank or a line end too), or -1 when
  // the input ended right after the number.
  int next = -1;
};

// The one buffer of typed input shared by every screen. What a read leaves unread stays here
// for the next read, whichever screen makes it. Bytes are kept as typed; the console decodes
// the words and lines it hands out.
class InputBuffer {
 public:
  explicit InputBuffer(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}

  // The next byte without taking it, or -1 at the end of input.
  int peek();
  // Takes the next byte, or returns -1 at the end of input.
  int get();

  // Skips white space, then takes bytes up to the next white space, which stays unread.
  std::optional<std::string> read_word();
  // Takes the rest of the line and its line end, and returns the line without it (a CR
  // right before the LF goes too). A last line without a line end still counts.
  std::optional<std::string> read_line();
  // Skips white space and takes the next byte.
  std::optional<unsigned char> read_char();
  // The formatted read "%d%c": skips white space, then takes an optionally signed decimal
  // integer and the one byte after it. A sign with no digit right after it is taken and gives
  // not_a_number. Only a converted number takes the byte after it.
  NumberAndChar read_number_and_char();

 private:
  bool fill();
  void skip_white_space();

  std::unique_ptr<ByteSource> source_;
  std::string data_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

}  // namespace ravelin

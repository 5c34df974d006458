/*
 * Buffers bytes from a ByteSource and parses them as formatted reads: words, lines, a single
 * non-blank byte, and a number with the byte after it. Every read goes through peek and get, which
 * call fill when the buffered bytes run out. Anything not taken stays in data_ for the next call.
 * StringSource hands out a fixed string in slices.
 */
#include "platform/input_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ravelin {

std::size_t StringSource::read_some(char* buffer, std::size_t size) {
  // The count never exceeds what remains after position_; at the end it is 0, which InputBuffer
  // takes as the end of input.
  const std::size_t count = std::min(size, text_.size() - position_);
  std::memcpy(buffer, text_.data() + position_, count);
  position_ += count;
  return count;
}

bool InputBuffer::fill() {
  if (ended_) return false;
  // Consumed bytes are dropped before each fill, so data_ holds only unread input plus the new
  // chunk.
  data_.erase(0, position_);
  position_ = 0;
  constexpr std::size_t kChunk = 4096;
  const std::size_t old_size = data_.size();
  // The buffer grows by one chunk for the source to write into, then is trimmed to what the source
  // actually gave.
  data_.resize(old_size + kChunk);
  const std::size_t count = source_->read_some(data_.data() + old_size, kChunk);
  data_.resize(old_size + count);
  // Once the source has given 0, fill never asks it again.
  if (count == 0) ended_ = true;
  return count != 0;
}

int InputBuffer::peek() {
  if (position_ == data_.size() && !fill()) return -1;
  // The cast through unsigned char makes bytes above 0x7F come out as 128 to 255, so they cannot
  // be mistaken for the -1 end marker.
  return static_cast<unsigned char>(data_[position_]);
}

int InputBuffer::get() {
  const int byte = peek();
  if (byte >= 0) ++position_;
  return byte;
}

void InputBuffer::skip_white_space() {
  while (is_white_space(peek())) ++position_;
}

std::optional<std::string> InputBuffer::read_word() {
  skip_white_space();
  // Input that ends after only white space gives nullopt, not an empty word.
  if (peek() < 0) return std::nullopt;
  std::string word;
  for (int byte = peek(); byte >= 0 && !is_white_space(byte); byte = peek()) {
    word.push_back(static_cast<char>(byte));
    ++position_;
  }
  return word;
}

std::optional<std::string> InputBuffer::read_line() {
  // An empty line comes back as an empty string; only when no input is left at all does the read
  // give nullopt.
  if (peek() < 0) return std::nullopt;
  std::string line;
  for (int byte = get(); byte >= 0 && byte != '\n'; byte = get()) {
    line.push_back(static_cast<char>(byte));
  }
  // Only one CR is removed, so a CRLF line comes out the same as an LF line.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<unsigned char> InputBuffer::read_char() {
  skip_white_space();
  const int byte = get();
  if (byte < 0) return std::nullopt;
  return static_cast<unsigned char>(byte);
}

NumberAndChar InputBuffer::read_number_and_char() {
  using Outcome = NumberAndChar::Outcome;
  const auto is_digit = [](int byte) { return byte >= '0' && byte <= '9'; };
  skip_white_space();
  int byte = peek();
  const bool negative = byte == '-';
  // The sign is taken even when no digit follows it.
  if (byte == '-' || byte == '+') {
    ++position_;
    byte = peek();
  }
  if (byte < 0) return {Outcome::ended};
  if (!is_digit(byte)) return {Outcome::not_a_number};

  // All digits are taken however many there are; the magnitude stops growing once it has left
  // the range, so no count of digits can overflow it.
  constexpr std::int64_t kLargestMagnitude = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; is_digit(byte); byte = peek()) {
    // For example, 2147483648 passes the check below only as -2147483648. A magnitude above 2^31
    // stops growing but stays above the limit, and magnitude*10+9 stays well within int64.
    if (magnitude <= kLargestMagnitude) magnitude = magnitude * 10 + (byte - '0');
    ++position_;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return {Outcome::out_of_range};
  }
  // get takes the byte after the number, or gives -1 when the input ends right there.
  return {Outcome::converted, static_cast<std::int32_t>(value), get()};
}

}  // namespace ravelin

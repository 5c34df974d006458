#include "platform/input_buffer.h"

#include <algorithm>
#include <cstring>

namespace ravelin {

std::size_t StringSource::read_some(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, text_.size() - position_);
  std::memcpy(buffer, text_.data() + position_, count);
  position_ += count;
  return count;
}

bool InputBuffer::fill() {
  if (ended_) return false;
  data_.erase(0, position_);
  position_ = 0;
  constexpr std::size_t kChunk = 4096;
  const std::size_t old_size = data_.size();
  data_.resize(old_size + kChunk);
  const std::size_t count = source_->read_some(data_.data() + old_size, kChunk);
  data_.resize(old_size + count);
  if (count == 0) ended_ = true;
  return count != 0;
}

int InputBuffer::peek() {
  if (position_ == data_.size() && !fill()) return -1;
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
  if (peek() < 0) return std::nullopt;
  std::string word;
  for (int byte = peek(); byte >= 0 && !is_white_space(byte); byte = peek()) {
    word.push_back(static_cast<char>(byte));
    ++position_;
  }
  return word;
}

std::optional<std::string> InputBuffer::read_line() {
  if (peek() < 0) return std::nullopt;
  std::string line;
  for (int byte = get(); byte >= 0 && byte != '\n'; byte = get()) {
    line.push_back(static_cast<char>(byte));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<unsigned char> InputBuffer::read_char() {
  skip_white_space();
  const int byte = get();
  if (byte < 0) return std::nullopt;
  return static_cast<unsigned char>(byte);
}

}  // namespace ravelin

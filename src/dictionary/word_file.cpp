#include "dictionary/word_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/input_file.h"

namespace ravelin {

WordFile::WordFile(const std::string& path) : path_(path) {
  const RegularFile file = open_regular_file(path);
  descriptor_ = file.descriptor;
  if (file.descriptor < 0) {
    error_ = "cannot open " + path + ": " +
             (file.error != 0 ? std::strerror(file.error) : "not a regular file");
  }
}

WordFile::WordFile(WordFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)) {}

WordFile& WordFile::operator=(WordFile&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
  }
  return *this;
}

WordFile::~WordFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

WordFileBlocks::WordFileBlocks(int descriptor, std::size_t block_size)
    : descriptor_(descriptor),
      block_size_(std::max<std::size_t>(block_size, 2)),
      capacity_(block_size_),
      bytes_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

std::string_view WordFileBlocks::next() {
  // The cut-off line after the last block moves to the front.
  std::memmove(bytes_.get(), bytes_.get() + given_, filled_ - given_);
  filled_ -= given_;
  given_ = 0;
  while (!at_end_) {
    make_room();
    const ssize_t got = ::pread(descriptor_, bytes_.get() + filled_, capacity_ - filled_,
                                static_cast<off_t>(offset_));
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = std::strerror(errno);
      return {};
    }
    const auto count = static_cast<std::size_t>(got);
    at_end_ = count == 0;
    const std::size_t searched = filled_;
    filled_ += count;
    offset_ += count;
    // Whole lines only, unless the file ends without a line end.
    const void* line_end = count == 0 ? nullptr : std::memchr(bytes_.get() + searched, '\n', count);
    if (line_end != nullptr) {
      const char* last = bytes_.get() + filled_;
      while (*(last - 1) != '\n') --last;
      given_ = static_cast<std::size_t>(last - bytes_.get());
      return {bytes_.get(), given_};
    }
  }
  given_ = filled_;
  return {bytes_.get(), given_};
}

// A line longer than a block grows the buffer; nothing else does.
void WordFileBlocks::make_room() {
  if (capacity_ - filled_ >= block_size_ / 2) return;
  const std::size_t larger = filled_ + block_size_;
  auto bytes = std::make_unique_for_overwrite<char[]>(larger);
  std::memcpy(bytes.get(), bytes_.get(), filled_);
  bytes_ = std::move(bytes);
  capacity_ = larger;
}

}  // namespace ravelin

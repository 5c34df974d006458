#include "dictionary/word_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "dictionary/word_entry.h"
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
    std::size_t searched = filled_;
    filled_ += count;
    offset_ += count;
    if (skipping_ && !drop_skipped_line()) continue;
    searched = std::min(searched, filled_);
    // Whole lines only, unless the file ends without a line end.
    const void* line_end = std::memchr(bytes_.get() + searched, '\n', filled_ - searched);
    if (line_end != nullptr) {
      const char* last = bytes_.get() + filled_;
      while (*(last - 1) != '\n') --last;
      given_ = static_cast<std::size_t>(last - bytes_.get());
      return {bytes_.get(), given_};
    }
    // The buffer holds one unfinished line: past the longest entry it is no entry, and the
    // rest of it is read and dropped.
    if (filled_ > kLongestEntryLine) {
      filled_ = 0;
      skipping_ = true;
    }
  }
  if (skipping_) filled_ = 0;
  given_ = filled_;
  return {bytes_.get(), given_};
}

// Drops the bytes held up to the end of the line being skipped; false while it has not ended.
bool WordFileBlocks::drop_skipped_line() {
  const void* line_end = std::memchr(bytes_.get(), '\n', filled_);
  if (line_end == nullptr) {
    filled_ = 0;
    return false;
  }
  const std::size_t dropped =
      static_cast<std::size_t>(static_cast<const char*>(line_end) - bytes_.get()) + 1;
  std::memmove(bytes_.get(), bytes_.get() + dropped, filled_ - dropped);
  filled_ -= dropped;
  skipping_ = false;
  return true;
}

// A line longer than a block grows the buffer, twice as large each time, up to the longest
// entry; nothing else does.
void WordFileBlocks::make_room() {
  if (capacity_ - filled_ >= block_size_ / 2) return;
  const std::size_t larger = std::max(filled_ + block_size_, 2 * capacity_);
  auto bytes = std::make_unique_for_overwrite<char[]>(larger);
  std::memcpy(bytes.get(), bytes_.get(), filled_);
  bytes_ = std::move(bytes);
  capacity_ = larger;
}

}  // namespace ravelin

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ravelin {

// A data file read from its start in large blocks of whole lines, for one pass per query:
// the memory is one block (more only for a line longer than a block, up to the longest entry
// line; longer lines are skipped) whatever the file's size. Only regular files are data files.
class WordFile {
 public:
  explicit WordFile(const std::string& path);
  WordFile(WordFile&& other) noexcept;
  WordFile& operator=(WordFile&& other) noexcept;
  WordFile(const WordFile&) = delete;
  WordFile& operator=(const WordFile&) = delete;
  ~WordFile();

  bool is_open() const { return descriptor_ >= 0; }
  // Why the file did not open, naming it; empty when it did.
  const std::string& error() const { return error_; }

  // Calls `visit` with the file's bytes from the first, in blocks that end after a line end
  // (the last block where the file ends). The bytes are valid during the call only. Returns
  // why the file could not be read to its end, or an empty string.
  template <typename Visit>
  std::string each_block(Visit visit) const;

 private:
  int descriptor_ = -1;
  std::string path_;
  std::string error_;
};

// The blocks of one pass, read with pread so that passes never disturb each other.
class WordFileBlocks {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;  // stays in the L2 cache

  WordFileBlocks(int descriptor, std::size_t block_size = kBlockSize);

  // The next block; empty at the end of the file or after an error.
  std::string_view next();
  // Why reading stopped early; empty when it reached the end.
  const std::string& error() const { return error_; }

 private:
  void make_room();
  bool drop_skipped_line();

  int descriptor_;
  std::size_t block_size_;
  std::size_t capacity_;
  std::unique_ptr<char[]> bytes_;
  std::size_t filled_ = 0;  // bytes held, the rest of a line cut off by the last read first
  std::size_t given_ = 0;   // bytes of `filled_` handed out by the last call
  std::size_t offset_ = 0;  // where the next read starts in the file
  bool at_end_ = false;
  bool skipping_ = false;  // inside a line too long to be an entry, dropping its bytes
  std::string error_;
};

template <typename Visit>
std::string WordFile::each_block(Visit visit) const {
  if (!is_open()) return error_;
  WordFileBlocks blocks(descriptor_);
  for (std::string_view block = blocks.next(); !block.empty(); block = blocks.next()) {
    visit(block);
  }
  if (blocks.error().empty()) return "";
  return "cannot read " + path_ + ": " + blocks.error();
}

}  // namespace ravelin

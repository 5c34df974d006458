#pragma once

#include <cstddef>

// Zeroed memory for a large table read at random, as a long text reads the reader's tables.
// Pages never touched cost nothing. Where the system lends huge pages on request (Linux's
// transparent huge pages in "madvise" mode), the table asks for them: each read at random then
// needs one address translation of 2 MB, not one of 4 KB, and those of a few megabytes of 4 KB
// pages no longer fit in the processor's cache of them.
namespace ravelin {

class LargeTable {
 public:
  LargeTable() = default;
  // At least `bytes`, zeroed, aligned to 64 bytes; throws std::bad_alloc when there is none.
  explicit LargeTable(std::size_t bytes);
  LargeTable(LargeTable&& other) noexcept;
  LargeTable& operator=(LargeTable&& other) noexcept;
  LargeTable(const LargeTable&) = delete;
  LargeTable& operator=(const LargeTable&) = delete;
  ~LargeTable();

  void* data() const { return start_; }
  std::size_t size() const { return size_; }
  // Zeroes the table again, giving its pages back to the system.
  void clear();

 private:
  void release();

  void* mapping_ = nullptr;  // as mmap gave it
  std::size_t mapping_size_ = 0;
  void* start_ = nullptr;  // in it, on a huge page's boundary where that was possible
  std::size_t size_ = 0;
};

}  // namespace ravelin

#include "platform/large_table.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace ravelin {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

LargeTable::LargeTable(std::size_t bytes) {
  if (bytes == 0) return;
  // Anonymous memory is zeroed and given page by page as it is touched. A table of a huge page
  // or more is placed on a huge page's boundary, which takes up to one huge page more of
  // addresses (not of memory).
  const bool huge = bytes >= kHugePage;
  const std::size_t rounded = huge ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
  mapping_size_ = huge ? rounded + kHugePage : rounded;
  mapping_ =
      mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    mapping_size_ = 0;
    throw std::bad_alloc();
  }
  const auto address = reinterpret_cast<std::uintptr_t>(mapping_);
  const std::uintptr_t skipped = huge ? (kHugePage - address % kHugePage) % kHugePage : 0;
  start_ = static_cast<char*>(mapping_) + skipped;
  size_ = rounded;
#ifdef MADV_HUGEPAGE
  // Only advice: where the system has no huge pages to lend, the table has small ones.
  if (huge) madvise(start_, size_, MADV_HUGEPAGE);
#endif
}

LargeTable::LargeTable(LargeTable&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mapping_size_(std::exchange(other.mapping_size_, 0)),
      start_(std::exchange(other.start_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

LargeTable& LargeTable::operator=(LargeTable&& other) noexcept {
  if (this != &other) {
    release();
    mapping_ = std::exchange(other.mapping_, nullptr);
    mapping_size_ = std::exchange(other.mapping_size_, 0);
    start_ = std::exchange(other.start_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

LargeTable::~LargeTable() {
  release();
}

void LargeTable::clear() {
  if (start_ == nullptr) return;
#ifdef __linux__
  // On Linux, private anonymous pages given back read as zeros when next touched.
  if (madvise(start_, size_, MADV_DONTNEED) == 0) return;
#endif
  std::memset(start_, 0, size_);
}

void LargeTable::release() {
  if (mapping_ != nullptr) munmap(mapping_, mapping_size_);
  mapping_ = nullptr;
  mapping_size_ = 0;
  start_ = nullptr;
  size_ = 0;
}

}  // namespace ravelin

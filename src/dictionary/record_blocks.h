#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <istream>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dictionary/pinyin_scan.h"

// The data file as the scans see it: large blocks of whole tokens, searched in place. Shared by
// the scans of pinyin_scan.cpp only.
namespace ravelin::record_blocks {

inline constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// A block of the file with the bytes before it that a record's character may need: the
// scan searches [begin, end) of `bytes`; every token there is whole, and `bytes[0, begin)`
// holds the token before the block (or nothing at the start of the file).
class Block {
 public:
  Block(const char* bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), begin_(begin), end_(end) {}

  // The first whole token equal to `token` that starts at `from` or later.
  std::size_t find(std::size_t from, std::string_view token) const {
    return each(from, token, [](std::size_t /*start*/) { return true; });
  }

  // Calls `visit` with the start of every whole token equal to `token`, from `from` on and in
  // order, until it returns true; then returns that start. kNotFound when it never does.
  template <typename Visit>
  std::size_t each(std::size_t from, std::string_view token, Visit visit) const {
    if (from == 0) {
      if (is_token_at(0, token) && visit(std::size_t{0})) return 0;
      from = 1;
    }
#if defined(__SSE2__)
    // Sixteen starts at a time: a start is a candidate when its first and last bytes are the
    // token's and the bytes just before and after it are at most a blank, as white space is.
    // Nearly every candidate is then a match.
    const std::size_t size = token.size();
    const __m128i first = _mm_set1_epi8(token.front());
    const __m128i last = _mm_set1_epi8(token.back());
    const __m128i blank = _mm_set1_epi8(' ');
    const auto at_most_blank = [&blank](__m128i bytes) {
      return _mm_cmpeq_epi8(_mm_min_epu8(bytes, blank), bytes);
    };
    const auto load = [this](std::size_t at) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_ + at));
    };
    const auto ends_at = [&](std::size_t at) {
      return _mm_and_si128(_mm_cmpeq_epi8(load(at), first),
                           _mm_cmpeq_epi8(load(at + size - 1), last));
    };
    while (from + size + 16 <= end_) {
      // A key seldom has even its first and last bytes in place: skip sixty-four starts at
      // once while none has. Not for "/", which ends every record.
      if (size > 1 && from + size + 64 <= end_) {
        const __m128i any = _mm_or_si128(_mm_or_si128(ends_at(from), ends_at(from + 16)),
                                         _mm_or_si128(ends_at(from + 32), ends_at(from + 48)));
        if (_mm_movemask_epi8(any) == 0) {
          from += 64;
          continue;
        }
      }
      const __m128i bounds =
          _mm_and_si128(at_most_blank(load(from - 1)), at_most_blank(load(from + size)));
      auto candidates =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(ends_at(from), bounds)));
      while (candidates != 0) {
        const std::size_t start = from + static_cast<std::size_t>(__builtin_ctz(candidates));
        if (is_token_at(start, token) && visit(start)) return start;
        candidates &= candidates - 1;
      }
      from += 16;
    }
#endif
    // The rest, by the library's substring search.
    while (from < end_) {
      const void* hit = memmem(bytes_ + from, end_ - from, token.data(), token.size());
      if (hit == nullptr) return kNotFound;
      const auto start = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes_);
      if (is_token_at(start, token) && visit(start)) return start;
      from = start + 1;
    }
    return kNotFound;
  }

  // The token before position `at`; empty at the start of the file.
  std::string_view token_before(std::size_t at) const {
    std::size_t end = at;
    while (end > 0 && is_token_space(bytes_[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !is_token_space(bytes_[start - 1])) --start;
    return {bytes_ + start, end - start};
  }

  bool has_token() const {
    return std::any_of(bytes_ + begin_, bytes_ + end_,
                       [](char byte) { return !is_token_space(byte); });
  }

  // Calls `visit` with every token of the block, in order.
  template <typename Visit>
  void each_token(Visit visit) const {
    for (std::size_t at = begin_; at < end_;) {
      while (at < end_ && is_token_space(bytes_[at])) ++at;
      const std::size_t start = at;
      while (at < end_ && !is_token_space(bytes_[at])) ++at;
      if (at > start) visit(std::string_view(bytes_ + start, at - start));
    }
  }

  std::size_t begin() const {
    return begin_;
  }

 private:
  bool is_token_at(std::size_t start, std::string_view token) const {
    const std::size_t after = start + token.size();
    return after <= end_ && std::memcmp(bytes_ + start, token.data(), token.size()) == 0 &&
           (start == 0 || is_token_space(bytes_[start - 1])) &&
           (after == end_ || is_token_space(bytes_[after]));
  }

  const char* bytes_;
  std::size_t begin_;
  std::size_t end_;
};

// Reads the stream in blocks that end after white space, so that no token is cut; the
// bytes after that white space, and the whole token before it, move to the front of the
// next block.
class BlockReader {
 public:
  BlockReader(std::istream& data, std::size_t block_size)
      : data_(data),
        block_size_(block_size),
        capacity_(block_size),
        bytes_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

  template <typename Visit>
  void each_block(Visit visit) {
    for (;;) {
      make_room();
      const std::size_t wanted = capacity_ - filled_;
      data_.read(bytes_.get() + filled_, static_cast<std::streamsize>(wanted));
      const auto got = static_cast<std::size_t>(data_.gcount());
      filled_ += got;
      // The last token of the file counts even when no white space follows it.
      const bool at_end = got < wanted;
      const std::size_t end = at_end ? filled_ : end_of_whole_tokens();
      if (end > begin_) visit(Block(bytes_.get(), begin_, end));
      if (at_end) return;
      if (end > begin_) keep_from(end);
    }
  }

 private:
  std::size_t end_of_whole_tokens() const {
    std::size_t end = filled_;
    while (end > begin_ && !is_token_space(bytes_[end - 1])) --end;
    return end;
  }

  // Moves the token before `end` and the unfinished bytes after it to the front.
  void keep_from(std::size_t end) {
    const std::string_view last = Block(bytes_.get(), begin_, end).token_before(end);
    char* front = bytes_.get();
    std::memmove(front, last.data(), last.size());
    std::size_t kept = last.size();
    if (kept > 0) front[kept++] = ' ';
    begin_ = kept;
    std::memmove(front + kept, bytes_.get() + end, filled_ - end);
    filled_ = kept + (filled_ - end);
  }

  // A token longer than a block grows the buffer; nothing else does.
  void make_room() {
    if (capacity_ - filled_ >= block_size_ / 2) return;
    const std::size_t larger = filled_ + block_size_;
    auto bytes = std::make_unique_for_overwrite<char[]>(larger);
    std::memcpy(bytes.get(), bytes_.get(), filled_);
    bytes_ = std::move(bytes);
    capacity_ = larger;
  }

  std::istream& data_;
  std::size_t block_size_;
  std::size_t capacity_;
  std::unique_ptr<char[]> bytes_;
  std::size_t filled_ = 0;
  std::size_t begin_ = 0;
};

}  // namespace ravelin::record_blocks

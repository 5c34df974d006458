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
// bytes after that white space, and the token before it, move to the front of the next block.
//
// The memory is one block and two tokens of at most `longest_token` + 1 bytes, whatever the
// file holds: a longer token that runs across a block boundary keeps only its first
// `longest_token` + 1 bytes, and the rest of it is read and dropped. Such a token still
// separates the tokens around it, and equals no token of `longest_token` bytes or fewer, which
// is all a scan asks of it. Every byte is read and searched once.
class BlockReader {
 public:
  BlockReader(std::istream& data, std::size_t block_size, std::size_t longest_token)
      : data_(data),
        kept_limit_(longest_token + 1),
        capacity_(std::max<std::size_t>(block_size, 2) + 2 * (kept_limit_ + 1)),
        bytes_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

  // Calls `visit` with every block, in order.
  template <typename Visit>
  void each_block(Visit visit) {
    for (;;) {
      const std::size_t wanted = capacity_ - filled_;
      data_.read(bytes_.get() + filled_, static_cast<std::streamsize>(wanted));
      const auto got = static_cast<std::size_t>(data_.gcount());
      const std::size_t fresh = filled_;
      filled_ += got;
      // The last token of the file counts even when no white space follows it.
      const bool at_end = got < wanted;
      if (dropping_ && !drop_rest_of_token(fresh) && !at_end) continue;
      const std::size_t end = at_end ? filled_ : end_of_whole_tokens();
      if (end > begin_) visit(Block(bytes_.get(), begin_, end));
      if (at_end) return;
      keep_from(std::max(end, begin_));
    }
  }

  // The most bytes the reader ever held at once.
  std::size_t capacity() const { return capacity_; }

 private:
  std::size_t end_of_whole_tokens() const {
    std::size_t end = filled_;
    while (end > begin_ && !is_token_space(bytes_[end - 1])) --end;
    return end;
  }

  // Drops the bytes read from `fresh` on up to the white space that ends the long token being
  // dropped; false when none came.
  bool drop_rest_of_token(std::size_t fresh) {
    const char* const first = bytes_.get() + fresh;
    const char* const last = bytes_.get() + filled_;
    const char* const space = std::find_if(first, last, is_token_space);
    if (space != last) {
      std::memmove(bytes_.get() + fresh, space, static_cast<std::size_t>(last - space));
      dropping_ = false;
    }
    filled_ = fresh + static_cast<std::size_t>(last - space);
    return !dropping_;
  }

  // Moves the token before `end` and the unfinished token after it to the front, each cut to
  // kept_limit_ bytes.
  void keep_from(std::size_t end) {
    char* const front = bytes_.get();
    std::size_t kept = begin_;
    if (end > begin_) {
      std::string_view last = Block(front, begin_, end).token_before(end);
      last = last.substr(0, kept_limit_);
      std::memmove(front, last.data(), last.size());
      kept = last.size();
      if (kept > 0) front[kept++] = ' ';
    }
    std::size_t rest = filled_ - end;
    if (rest > kept_limit_) {
      rest = kept_limit_;
      dropping_ = true;
    }
    std::memmove(front + kept, front + end, rest);
    begin_ = kept;
    filled_ = kept + rest;
  }

  std::istream& data_;
  std::size_t kept_limit_;
  std::size_t capacity_;
  std::unique_ptr<char[]> bytes_;
  std::size_t filled_ = 0;
  std::size_t begin_ = 0;
  bool dropping_ = false;  // the token at the end is cut, and its rest still being read
};

}  // namespace ravelin::record_blocks

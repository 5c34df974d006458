#pragma once

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/word_byte_search.h"
#include "dictionary/word_dictionary.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// What the queries share: walking the lines where a search hits, and keeping a bounded answer.
namespace ravelin {

// Calls `visit` with the entry of every line of the block where `search` hits and `accept(at)`
// agrees that the hit at `at` may be a match, once per line, in file order. Hits it turns down
// cost no look at their line.
template <typename Accept, typename Visit>
void each_hit_entry(std::string_view block, const ByteSearch& search, Accept accept, Visit visit) {
  for (std::size_t from = 0;;) {
    const std::size_t hit = search.find(block, from);
    if (hit == ByteSearch::npos) return;
    if (!accept(hit)) {
      from = hit + 1;
      continue;
    }
    const std::string_view line = line_around(block, hit);
    if (const auto entry = parse_entry(line)) visit(*entry);
    from = static_cast<std::size_t>(line.data() - block.data()) + line.size() + 1;
  }
}

// The same for every hit.
template <typename Visit>
void each_hit_entry(std::string_view block, const ByteSearch& search, Visit visit) {
  each_hit_entry(
      block, search, [](std::size_t /*at*/) { return true; }, visit);
}

// The first two bytes of the fields a pass over a file wants to see (a field of one byte takes
// the tab or line end after it as its second).
class FieldStarts {
 public:
  void add(char first, char second) {
    pairs_.set(index(first, second));
    low_ = std::min(low_, static_cast<unsigned char>(first));
    high_ = std::max(high_, static_cast<unsigned char>(first));
  }
  bool has(char first, char second) const { return pairs_[index(first, second)]; }
  // The range of the first bytes added; low() > high() while none is.
  unsigned char low() const { return low_; }
  unsigned char high() const { return high_; }

 private:
  static std::size_t index(char first, char second) {
    return static_cast<unsigned char>(first) * std::size_t{256} +
           static_cast<unsigned char>(second);
  }

  std::bitset<65536> pairs_;
  unsigned char low_ = 255;
  unsigned char high_ = 0;
};

// Calls `visit(line)` (without its line end) once for every line of the block, in order, where a
// field starts as `starts` wants. The tabs and line ends followed by a byte in the range of the
// first bytes are found sixteen bytes at a time; the other lines cost no further look.
template <typename Visit>
void each_line_with_field_start(std::string_view block, const FieldStarts& starts, Visit visit) {
  if (starts.low() > starts.high()) return;
  std::size_t passed = 0;  // the lines before this have been visited or are not wanted
  const auto field_at = [&](std::size_t field) {
    if (field < passed || field + 1 >= block.size() ||
        !starts.has(block[field], block[field + 1])) {
      return;
    }
    const std::string_view line = line_around(block, field);
    visit(line);
    passed = static_cast<std::size_t>(line.data() - block.data()) + line.size() + 1;
  };
  field_at(0);
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i line_end = _mm_set1_epi8('\n');
  const __m128i low = _mm_set1_epi8(static_cast<char>(starts.low()));
  const __m128i span = _mm_set1_epi8(static_cast<char>(starts.high() - starts.low()));
  const __m128i zero = _mm_setzero_si128();
  // The tabs and line ends among the sixteen bytes from `from` that a wanted byte follows.
  const auto candidates = [&](std::size_t from) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + from));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + from + 1));
    const __m128i separator =
        _mm_or_si128(_mm_cmpeq_epi8(here, tab), _mm_cmpeq_epi8(here, line_end));
    // next - low <= high - low, unsigned, where the byte is in the range
    const __m128i in_range = _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(next, low), span), zero);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(separator, in_range)));
  };
  // Sixty-four bytes a step, about a line: most steps find a candidate or two, which keeps the
  // branches predictable.
  for (; at + 65 <= block.size(); at += 64) {
    std::uint64_t found = candidates(at) | std::uint64_t{candidates(at + 16)} << 16U |
                          std::uint64_t{candidates(at + 32)} << 32U |
                          std::uint64_t{candidates(at + 48)} << 48U;
    for (; found != 0; found &= found - 1) {
      field_at(at + static_cast<std::size_t>(__builtin_ctzll(found)) + 1);
    }
  }
#endif
  for (; at < block.size(); ++at) {
    if (block[at] == '\t' || block[at] == '\n') field_at(at + 1);
  }
}

// Counts every match and keeps the first `limit` (all when 0).
class MatchCollector {
 public:
  explicit MatchCollector(std::size_t limit) : limit_(limit) {}

  void add(const EntryView& entry) {
    ++matches_.total;
    if (wants_more()) matches_.entries.push_back(WordEntry::from(entry));
  }

  bool wants_more() const { return limit_ == 0 || matches_.entries.size() < limit_; }

  // The answer, with the reason the file was not read to its end, if any.
  WordMatches take(std::string error = "") {
    matches_.error = std::move(error);
    return std::move(matches_);
  }

 private:
  std::size_t limit_;
  WordMatches matches_;
};

}  // namespace ravelin

#pragma once

#include <array>
#include <cstddef>
#include <cstring>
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

// Where the first tabs of a line are, as offsets into it: what a pass over every line needs to
// reach a field without searching for it again.
struct LineTabs {
  static constexpr std::size_t kMost = 4;  // a well-formed entry has exactly these
  std::array<std::size_t, kMost> at{};
  std::size_t count = 0;
};

// The first tabs of the line, sixteen bytes at a time.
inline LineTabs tabs_of(std::string_view line) {
  LineTabs tabs;
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i tab = _mm_set1_epi8('\t');
  for (; at + 16 <= line.size() && tabs.count < LineTabs::kMost; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
    auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab)));
    for (; found != 0 && tabs.count < LineTabs::kMost; found &= found - 1) {
      tabs.at[tabs.count++] = at + static_cast<std::size_t>(__builtin_ctz(found));
    }
  }
#endif
  for (; at < line.size() && tabs.count < LineTabs::kMost; ++at) {
    if (line[at] == '\t') tabs.at[tabs.count++] = at;
  }
  return tabs;
}

// Calls `visit(line, tabs)` for every line of the block (without its line end), in order. The
// tabs sit near the start of a line, before the definitions, so they cost a short look each.
template <typename Visit>
void each_line(std::string_view block, Visit visit) {
  for (std::size_t start = 0; start < block.size();) {
    const void* found = std::memchr(block.data() + start, '\n', block.size() - start);
    const std::size_t end =
        found == nullptr ? block.size()
                         : static_cast<std::size_t>(static_cast<const char*>(found) - block.data());
    const std::string_view line = block.substr(start, end - start);
    visit(line, tabs_of(line));
    start = end + 1;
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

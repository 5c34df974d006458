#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/word_byte_search.h"
#include "dictionary/word_dictionary.h"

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

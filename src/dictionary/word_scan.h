#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "dictionary/word_dictionary.h"
#include "dictionary/word_search.h"

// What the queries share: walking the lines where a search hits, and keeping a bounded answer.
namespace ravelin {

// Calls `visit` with the entry of every line of the block where `search` hits, once per line,
// in file order.
template <typename Visit>
void each_hit_entry(std::string_view block, const ByteSearch& search, Visit visit) {
  for (std::size_t from = 0;;) {
    const std::size_t hit = search.find(block, from);
    if (hit == ByteSearch::npos) return;
    const std::string_view line = line_around(block, hit);
    if (const auto entry = parse_entry(line)) visit(*entry);
    from = static_cast<std::size_t>(line.data() - block.data()) + line.size() + 1;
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

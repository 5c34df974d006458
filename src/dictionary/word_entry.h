#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravelin {

// One entry of the word file as it lies in a block of the file: views of its bytes, valid only
// while the block is (during the call that hands it out).
struct EntryView {
  std::string_view simplified;
  std::string_view traditional;
  std::string_view pinyin;       // numbered syllables separated by blanks: "Zhong1 guo2"
  std::uint64_t frequency = 0;   // a count in a corpus; 0 when unknown
  std::string_view definitions;  // joined by "/"
  std::string_view word_class;   // the part of speech jieba gives the word ("v"); may be empty
};

// An entry kept in an answer: the same fields, copied.
struct WordEntry {
  std::string simplified;
  std::string traditional;
  std::string pinyin;
  std::uint64_t frequency = 0;
  std::string definitions;

  static WordEntry from(const EntryView& view) {
    return {std::string(view.simplified), std::string(view.traditional), std::string(view.pinyin),
            view.frequency, std::string(view.definitions)};
  }

  bool operator==(const WordEntry&) const = default;
};

// Whether `word` is the entry's headword, in either form.
inline bool has_headword(const EntryView& entry, std::string_view word) {
  return entry.simplified == word || entry.traditional == word;
}

// The entry on one line of the word file (without its line end): six fields separated by tabs,
// SIMPLIFIED TRADITIONAL PINYIN FREQUENCY CLASS DEFINITIONS, or five without the CLASS (a word
// file of an earlier format). Nothing for a header line (one starting with "#"), an empty line or
// a line without its fields, and for a line longer than kLongestEntryLine: every reader of the
// file skips such a line alike, whether it streams the file or maps it. A frequency that is not a
// number counts as unknown; a class "-" is none.
std::optional<EntryView> parse_entry(std::string_view line);

// The longest line that is an entry. The longest real entry is a few kilobytes; a longer line is
// damage, and skipping it keeps memory bounded for the readers that hold a line whole.
inline constexpr std::size_t kLongestEntryLine = std::size_t{1} << 20;

// A frequency field's value: 0 when it is not a number, the largest value when it is too large.
std::uint64_t frequency_of(std::string_view digits);

// The definitions one by one: "China/Middle Kingdom" -> "China", "Middle Kingdom".
std::vector<std::string_view> split_definitions(std::string_view definitions);

// The line of `bytes` that holds position `at`, without its line end.
std::string_view line_around(std::string_view bytes, std::size_t at);

// Calls `visit(line)` for every line of `bytes` (without its line end), in order.
template <typename Visit>
void each_line(std::string_view bytes, Visit visit) {
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    visit(bytes.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace ravelin

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ravelin {

// One entry of the word file, its fields viewing the file's bytes (nothing is copied): valid
// while the file that holds them stays open.
struct WordEntry {
  std::string_view simplified;
  std::string_view traditional;
  std::string_view pinyin;  // numbered syllables separated by blanks: "Zhong1 guo2"
  std::uint64_t frequency = 0;  // a count in a corpus; 0 when unknown
  std::string_view definitions;  // joined by "/"

  bool operator==(const WordEntry&) const = default;
};

// The entry on one line of the word file (without its line end): five fields separated by
// tabs, SIMPLIFIED TRADITIONAL PINYIN FREQUENCY DEFINITIONS. Nothing for a header line (one
// starting with "#"), an empty line or a line without its five fields. A frequency that is not
// a number counts as unknown.
std::optional<WordEntry> parse_entry(std::string_view line);

// The definitions one by one: "China/Middle Kingdom" -> "China", "Middle Kingdom".
std::vector<std::string_view> split_definitions(std::string_view definitions);

// The line of `bytes` that holds position `at`, without its line end.
std::string_view line_around(std::string_view bytes, std::size_t at);

}  // namespace ravelin

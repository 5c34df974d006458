/*
 * Turns lines of the word file into views of their fields. parse_entry cuts a line at tabs into
 * headwords, pinyin, frequency and an optional class, and keeps the rest as the definitions, which
 * split_definitions cuts at slashes. frequency_of reads the frequency digits and stops at the
 * largest value rather than wrapping. line_around finds the whole line that holds a byte position.
 */
#include "dictionary/word_entry.h"

#include <algorithm>
#include <limits>

namespace ravelin {
namespace {

constexpr std::uint64_t kMostFrequency = std::numeric_limits<std::uint64_t>::max();

// The text up to the next tab, taken off the front of `rest`; nothing when no tab is left.
std::optional<std::string_view> next_field(std::string_view& rest) {
  const std::size_t tab = rest.find('\t');
  if (tab == std::string_view::npos) return std::nullopt;
  const std::string_view field = rest.substr(0, tab);
  // The tab is dropped with the field, so the next call starts at the following field.
  rest.remove_prefix(tab + 1);
  return field;
}

}  // namespace

std::uint64_t frequency_of(std::string_view digits) {
  if (digits.empty()) return 0;
  std::uint64_t value = 0;
  for (const char digit : digits) {
    // One non-digit anywhere makes the whole field unknown, not just its tail: "12a" gives 0.
    if (digit < '0' || digit > '9') return 0;
    const auto next = static_cast<std::uint64_t>(digit - '0');
    // value * 10 + next would pass the 64-bit maximum exactly when value is above max / 10, or
    // equal to it with next above max % 10 (which is 5); such a field saturates instead.
    if (value > kMostFrequency / 10 ||
        (value == kMostFrequency / 10 && next > kMostFrequency % 10)) {
      return kMostFrequency;
    }
    value = value * 10 + next;
  }
  return value;
}

std::optional<EntryView> parse_entry(std::string_view line) {
  // The length is checked before a carriage return is dropped, so a line of kLongestEntryLine
  // bytes plus "\r" is refused too.
  if (line.empty() || line.front() == '#' || line.size() > kLongestEntryLine) return std::nullopt;
  if (line.back() == '\r') line.remove_suffix(1);
  std::string_view rest = line;
  const std::optional<std::string_view> simplified = next_field(rest);
  const std::optional<std::string_view> traditional = next_field(rest);
  const std::optional<std::string_view> pinyin = next_field(rest);
  const std::optional<std::string_view> frequency = next_field(rest);
  // Testing the frequency is enough: once no tab is left, every later next_field fails, so a
  // frequency implies the three fields before it.
  if (!frequency || simplified->empty()) return std::nullopt;
  // A sixth field is the word's class, before the definitions (which hold no tab).
  const std::optional<std::string_view> word_class = next_field(rest);
  // With six fields, "a\tb\tc\t5\tv\tx/y" gives class "v" and definitions "x/y"; with five,
  // "a\tb\tc\t5\tx/y" finds no further tab and leaves "x/y" as the definitions.
  return EntryView{
      *simplified, *traditional,
      *pinyin,     frequency_of(*frequency),
      rest,        word_class && *word_class != "-" ? *word_class : std::string_view()};
}

std::vector<std::string_view> split_definitions(std::string_view definitions) {
  std::vector<std::string_view> parts;
  while (!definitions.empty()) {
    const std::size_t slash = definitions.find('/');
    const std::string_view part = definitions.substr(0, slash);
    // Empty parts from a leading, trailing or doubled slash are skipped: "/a//b/" gives "a", "b".
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    definitions.remove_prefix(slash + 1);
  }
  return parts;
}

std::string_view line_around(std::string_view bytes, std::size_t at) {
  // Searching back from at - 1 finds the line end before the line, even when `at` is itself a line
  // end; at 0 there is none.
  const std::size_t line_end = bytes.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t start = at == 0 || line_end == std::string_view::npos ? 0 : line_end + 1;
  const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
  return bytes.substr(start, end - start);
}

}  // namespace ravelin

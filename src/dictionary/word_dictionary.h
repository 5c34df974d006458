#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/pinyin_syllables.h"
#include "dictionary/word_entry.h"
#include "dictionary/word_file.h"
#include "dictionary/word_index.h"

// The word dictionary: CC-CEDICT's words with their frequencies, one entry a line, most frequent
// first (see parse_entry for the format). Questions by headword and the reading of texts go
// through its index (word_index.h), opened at the first such question; the searches by pinyin,
// by English and for the words that contain a text read the file in one pass from the start in
// large blocks: a fast search for a fixed string finds the candidate lines, and only those are
// split into fields and checked. The memory is one block and what the answer keeps (at most
// `limit` entries), whatever the size of the file.
namespace ravelin {

// The word file's name in the data folder.
inline constexpr std::string_view kWordFile = "cedict-words.txt";

// The answer to a query: the first `limit` matching entries in rank order (all when the limit
// is 0) and how many matched in all, so that the caller can say how many more there are.
struct WordMatches {
  std::vector<WordEntry> entries;
  std::size_t total = 0;
  std::string error;  // why the file could not be read (to its end); empty when it was

  // How many matched beyond those kept.
  std::size_t more() const { return total - std::min(total, entries.size()); }
};

struct WordFamily {
  WordMatches word;        // the headword itself
  WordMatches containing;  // the words that contain it
};

class WordDictionary {
 public:
  // Opens the file at `path`; error() says why when it does not open.
  explicit WordDictionary(const std::string& path);

  bool is_open() const { return file_.is_open(); }
  const std::string& error() const { return file_.error(); }

  // Calls `visit` with every entry, in file order; header, empty and malformed lines are
  // skipped. Returns why the file could not be read to its end, or an empty string.
  template <typename Visit>
  std::string each_entry(Visit visit) const;

  // Entries whose reading matches one split of `word` syllable by syllable: as many syllables,
  // the same letters in any case, the same tone where the query gives one. Items of a reading
  // that are not syllables (a Latin letter, "xx5", ",") match nothing. File order: most
  // frequent first.
  WordMatches find_pinyin(const PinyinWord& word, std::size_t limit) const;

  // Entries whose simplified or traditional headword is `chinese`, byte for byte, in file order.
  WordMatches find_headword(std::string_view chinese, std::size_t limit) const;

  // In one pass: the entries with the headword `chinese`, as find_headword gives them, and those
  // whose simplified or traditional headword contains `chinese` and is not it (the words made
  // with a character), each most frequent first and bounded by `limit`.
  WordFamily find_with_containing(std::string_view chinese, std::size_t limit) const;

  // In one pass, for each of `characters` (distinct Chinese characters), the entries whose
  // simplified or traditional headword contains it and is not it, in file order, as the
  // `containing` of find_with_containing; each bounded by `limit`.
  std::vector<WordMatches> find_containing_each(const std::vector<std::string_view>& characters,
                                                std::size_t limit) const;

  // Entries with a definition that holds `words` as whole words, together and in their order
  // (letter case ignored, blanks in `words` taken as one; a word ends where letters and digits
  // do). First those with a definition that is `words` itself, apart from a leading "to ", "a ",
  // "an " or "the " and notes in brackets ("to eat", "library (computing)"), then the others;
  // each kind most frequent first.
  WordMatches find_english(std::string_view words, std::size_t limit) const;
  // The same, with the entries of the characters whose Unihan gloss is `words` (`glossed`, from
  // characters_glossed_as in word_english.h) raised among the plain senses: 快 for "fast".
  WordMatches find_english(std::string_view words, std::size_t limit,
                           const std::vector<std::string>& glossed) const;

  // The index of the file, made at the first call; null when the file cannot be mapped, with
  // index_error() saying why.
  const WordIndex* index() const;
  const std::string& index_error() const { return index_error_; }
  const std::string& path() const { return path_; }

 private:
  WordFile file_;
  std::string path_;
  mutable std::unique_ptr<WordIndex> index_;
  mutable std::string index_error_;
};

template <typename Visit>
std::string WordDictionary::each_entry(Visit visit) const {
  return file_.each_block([&visit](std::string_view block) {
    each_line(block, [&visit](std::string_view line) {
      if (const auto entry = parse_entry(line)) visit(*entry);
    });
  });
}

}  // namespace ravelin

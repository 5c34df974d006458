#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/pinyin_syllables.h"
#include "dictionary/word_entry.h"
#include "dictionary/word_file.h"

// The word dictionary: CC-CEDICT's words with their frequencies, one entry a line, most frequent
// first (see parse_entry for the format). A WordDictionary answers each query with one pass over
// its file, read from the start in large blocks (edits to the file count at once): a fast
// search for a fixed string finds the candidate lines, and only those are split into fields and
// checked. The memory is one block and what the answer keeps (at most `limit` entries, or the
// words of the text), whatever the size of the file.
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

// A piece of segmented text: a dictionary word with its entries, most frequent first (only the
// first unless all were asked for), or a character the dictionary does not know (no entries).
struct TextWord {
  std::string text;
  std::vector<WordEntry> entries;
};

struct Segmentation {
  std::vector<TextWord> words;
  // The entries whose headword is the whole text, as find_headword gives them: a text that is
  // itself a word is answered by the same pass.
  WordMatches whole;
  std::string error;  // why the file could not be read (to its end); empty when it was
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

  // Entries whose simplified or traditional headword is `chinese`, byte for byte.
  WordMatches find_headword(std::string_view chinese, std::size_t limit) const;

  // In one pass: the entries with the headword `chinese`, as find_headword gives them, and those
  // whose simplified or traditional headword contains `chinese` and is not it (the words made
  // with a character), each most frequent first and bounded by `limit`.
  WordFamily find_with_containing(std::string_view chinese, std::size_t limit) const;

  // Entries with a definition that holds `words` as whole words, together and in their order
  // (letter case ignored, blanks in `words` taken as one; a word ends where letters and digits
  // do). First those with a definition that is `words` itself, apart from a leading "to ", "a ",
  // "an " or "the " and notes in brackets ("to eat", "library (computing)"), then the others;
  // each kind most frequent first.
  WordMatches find_english(std::string_view words, std::size_t limit) const;

  // `chinese` split into dictionary words, in order: the split whose words are the most
  // probable by their frequencies (each word's probability (frequency + 1) / the sum of all
  // frequencies; a character outside the dictionary stands alone at a heavy cost, a run of Latin
  // letters and digits as one piece). Each word comes with its most frequent entry, or with all
  // its entries when `all_entries`. Not greedy: 研究生命 is 研究 生命, not 研究生 命.
  // `whole_limit` bounds the entries of the whole text as `limit` does elsewhere (0 = all).
  Segmentation segment(std::string_view chinese, bool all_entries,
                       std::size_t whole_limit = 0) const;

 private:
  WordFile file_;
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

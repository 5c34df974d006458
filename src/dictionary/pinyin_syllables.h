#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Mandarin syllables: which letters make one, how a typed word of pinyin splits into them, and
// how a numbered reading is written with tone marks.
namespace ravelin {

inline constexpr int kAnyTone = 0;

// One syllable of a query: lower-case letters with ü written v, and its tone 1-5, or kAnyTone
// when none was typed (it then matches every tone).
struct QuerySyllable {
  std::string letters;
  int tone = kAnyTone;

  bool operator==(const QuerySyllable&) const = default;
};

using SyllableSplit = std::vector<QuerySyllable>;

// A typed word read as pinyin.
struct PinyinWord {
  // Every way the word reads as a sequence of syllables. Joined letters may read more than one
  // way ("xian" is xian or xi-an); blanks, apostrophes, hyphens and tone digits end a syllable
  // for certain. Empty when the word is not pinyin.
  std::vector<SyllableSplit> splits;
  // Why the word is not pinyin, a sentence to show as it is; empty when it is.
  std::string error;

  bool is_pinyin() const { return !splits.empty(); }
  // Whether the word may be read as one syllable: such words are the character lookup's.
  bool is_single_syllable() const;
};

// Reads `word` as pinyin: letters in any case, tones as digits (zhong1guo2) or as marks
// (zhōngguó, precomposed or combining), ü typed as v, ü or u:. The syllables m, n, ng, hm and
// hng are taken only as a whole word, and the r of erhua only at the end of a run of letters,
// so that they never split ordinary syllables apart ("nan" is not n-an, "ren" is not r-en).
PinyinWord parse_pinyin(std::string_view word);

// What reading a word took, for the tests that bound it: a step is a code point read, a syllable
// tried or a syllable written. The steps grow linearly with the word's length and the memory is
// bounded whatever the word: a word of more than 384 letters, longer than any word, is refused
// without being split, and one that reads more than 256 ways is counted, never written out.
struct PinyinCost {
  std::size_t steps = 0;
};

PinyinWord parse_pinyin(std::string_view word, PinyinCost& cost);

// Whether `letters` (lower case, ü as v, no tone) is a syllable of Mandarin, those above
// included.
bool is_syllable(std::string_view letters);

// A numbered reading written with tone marks, item by item: "Zhong1 guo2" -> "Zhōng guó",
// "lv4" -> "lǜ", "ma5" -> "ma". The mark goes on a or e, else on the o of ou, else on the last
// vowel (on m or n where there is none); letter case is kept. Items that are not a syllable
// ("xx5", "A", ",") are left as they are.
std::string marked_reading(std::string_view numbered);

}  // namespace ravelin

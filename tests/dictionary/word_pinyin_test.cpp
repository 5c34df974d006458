/*
 * Tests that parse_pinyin reads typed pinyin into every possible syllable split, and that
 * is_syllable accepts only Mandarin syllables. Each PinyinSplit case renders the parsed splits as
 * text, sorts them, and compares them with an expected sorted list. It also expects an empty error
 * and the expected is_single_syllable answer. Each NotPinyin case expects no splits, is_pinyin
 * false, and the exact message. The suites cover joined letters, tones, explicit boundaries, and
 * the spellings of ü.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/pinyin_syllables.h"

namespace ravelin {
namespace {

// A split written as its syllables with their tone digits: "xi1 an1".
std::string written(const SyllableSplit& split) {
  std::string text;
  for (const QuerySyllable& syllable : split) {
    if (!text.empty()) text += ' ';
    text += syllable.letters;
    // A tone of kAnyTone is left off, so "LÜ" is written "lv" while "lv4" keeps its 4; '0' + tone
    // turns tone 4 into the character '4'.
    if (syllable.tone != kAnyTone) text += static_cast<char>('0' + syllable.tone);
  }
  return text;
}

std::vector<std::string> sorted_splits(const PinyinWord& word) {
  std::vector<std::string> splits;
  for (const SyllableSplit& split : word.splits) splits.push_back(written(split));
  // The order of word.splits is not asserted, so the strings are sorted before comparing. For
  // example, "zhong gu o" sorts before "zhong guo" because a blank is less than 'o'; the expected
  // lists are written in that same order.
  std::sort(splits.begin(), splits.end());
  return splits;
}

struct SplitCase {
  const char* typed;
  std::vector<std::string> splits;  // sorted
  // The cases expect this to be true whenever one of the splits is a single syllable, as with
  // "xian" or "hǎo", and false when a boundary rules that out, as with "xi'an" or "xīān".
  bool single_syllable;
};

// Gives gtest the typed text to show for a failing parameter, so the failure names the input.
void PrintTo(const SplitCase& split_case, std::ostream* out) {
  *out << split_case.typed;
}

class PinyinSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PinyinSplit, ReadsEveryWayTheWordSplits) {
  const PinyinWord word = parse_pinyin(GetParam().typed);
  // An empty error is how a successful parse is told apart from a rejected one.
  EXPECT_EQ(word.error, "");
  EXPECT_EQ(sorted_splits(word), GetParam().splits);
  EXPECT_EQ(word.is_single_syllable(), GetParam().single_syllable);
}

// Joined letters read every valid way, a syllable that starts with a vowel included (fang-an,
// xi-an, gu-o): an apostrophe is what rules those out.
INSTANTIATE_TEST_SUITE_P(
    Joined, PinyinSplit,
    ::testing::Values(SplitCase{"zhongguo", {"zhong gu o", "zhong guo"}, false},
                      SplitCase{"ZhongGuo", {"zhong gu o", "zhong guo"}, false},
                      SplitCase{"xian", {"xi an", "xian"}, true},
                      SplitCase{"fangan", {"fan gan", "fang an"}, false},
                      SplitCase{"tianan", {"ti a nan", "ti an an", "tian an"}, false},
                      // Interjections only whole, erhua only at the end.
                      SplitCase{"nan", {"nan"}, true}, SplitCase{"ren", {"ren"}, true},
                      SplitCase{"hng", {"hng"}, true},
                      SplitCase{"yidianr", {"yi di an r", "yi dian r"}, false},
                      SplitCase{"er", {"e r", "er"}, true}));

INSTANTIATE_TEST_SUITE_P(
    Tones, PinyinSplit,
    ::testing::Values(SplitCase{"zhong1guo2", {"zhong1 gu o2", "zhong1 guo2"}, false},
                      SplitCase{"zhōngguó", {"zhong1 gu o2", "zhong1 guo2"}, false},
                      SplitCase{"zho\u0304ngguo\u0301", {"zhong1 gu o2", "zhong1 guo2"}, false},
                      SplitCase{"ZHŌNGGUÓ", {"zhong1 gu o2", "zhong1 guo2"}, false},
                      // A digit marks the last syllable of its run only.
                      SplitCase{"xian1", {"xi an1", "xian1"}, true},
                      // Two marks cannot share a syllable.
                      SplitCase{"xīān", {"xi1 an1"}, false},
                      SplitCase{"fāngàn", {"fan1 gan4", "fang1 an4"}, false},
                      SplitCase{"hǎo", {"ha3 o", "hao3"}, true},
                      SplitCase{"ha'o3", {"ha o3"}, false}, SplitCase{"m2", {"m2"}, true},
                      SplitCase{"ḿ", {"m2"}, true}, SplitCase{"ňg", {"ng3"}, true}));

// An apostrophe, U+2019, a hyphen, runs of blanks and tabs, or a tone digit inside a run each fix
// a split point, so "xi'an" loses the one-syllable reading "xian".
INSTANTIATE_TEST_SUITE_P(
    Boundaries, PinyinSplit,
    ::testing::Values(SplitCase{"xi'an", {"xi an"}, false},
                      SplitCase{"xi\u2019an", {"xi an"}, false},
                      SplitCase{"fang'an", {"fang an"}, false},
                      SplitCase{"xi-an", {"xi an"}, false},
                      SplitCase{"zhong guo", {"zhong gu o", "zhong guo"}, false},
                      SplitCase{"  zhong \t gu'o ", {"zhong gu o"}, false},
                      SplitCase{"tian'anmen", {"ti an an men", "tian an men"}, false},
                      SplitCase{"xi1an1", {"xi1 an1"}, false}));

// Every spelling of ü, whether v, ü, u:, or u followed by a combining diaeresis, is written as v
// in the result.
INSTANTIATE_TEST_SUITE_P(
    Umlaut, PinyinSplit,
    ::testing::Values(SplitCase{"lv4", {"lv4"}, true}, SplitCase{"lǜ", {"lv4"}, true},
                      SplitCase{"lu:4", {"lv4"}, true}, SplitCase{"lu\u0308\u0300", {"lv4"}, true},
                      SplitCase{"LÜ", {"lv"}, true}, SplitCase{"nüe", {"nv e", "nve"}, true},
                      SplitCase{"lu:e4", {"lv e4", "lve4"}, true}));

struct ErrorCase {
  const char* typed;
  const char* error;
};

void PrintTo(const ErrorCase& error_case, std::ostream* out) {
  *out << error_case.typed;
}

class NotPinyin : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(NotPinyin, SaysWhy) {
  const PinyinWord word = parse_pinyin(GetParam().typed);
  EXPECT_FALSE(word.is_pinyin());
  // A rejected word keeps no partial splits, so callers can test either splits or is_pinyin.
  EXPECT_TRUE(word.splits.empty());
  EXPECT_EQ(word.error, GetParam().error);
}

// Each message quotes the whole input and then gives the first cause, naming the character and the
// letters before it. In the last case, each of the nine "xian" can be read as "xian" or "xi an" on
// its own, so there are at least 2^9 = 512 readings, and the input is refused.
INSTANTIATE_TEST_SUITE_P(
    Words, NotPinyin,
    ::testing::Values(
        ErrorCase{"zhongguox",
                  "'zhongguox' is not pinyin: 'x' after 'zhongguo' is not a whole syllable"},
        ErrorCase{"zhongxguo", "'zhongxguo' is not pinyin: 'g' cannot follow 'zhongx'"},
        ErrorCase{"xi'ixx", "'xi'ixx' is not pinyin: no syllable starts with 'i'"},
        ErrorCase{"Zh", "'Zh' is not pinyin: 'Zh' is not a whole syllable"},
        ErrorCase{"ba6", "'ba6' is not pinyin: '6' is not a tone (tones are 1 to 5)"},
        ErrorCase{"1ba", "'1ba' is not pinyin: '1' is a tone digit that follows no syllable"},
        ErrorCase{"ba12", "'ba12' is not pinyin: '2' is a tone digit that follows no syllable"},
        ErrorCase{"zhuǎǐ", "'zhuǎǐ' is not pinyin: a syllable of 'zhuǎǐ' has two tones"},
        ErrorCase{"zhuǎi3", "'zhuǎi3' is not pinyin: a syllable of 'zhuǎi3' has two tones"},
        ErrorCase{"ba?", "'ba?' is not pinyin: '?' is not a letter of pinyin"},
        ErrorCase{"中国", "'中国' is not pinyin: '中' is not a letter of pinyin"},
        ErrorCase{"a:", "'a:' is not pinyin: ':' stands only after u (u: or ü for ü)"},
        ErrorCase{"\u0304a", "'\u0304a' is not pinyin: '\u0304' is a tone mark on no letter"},
        ErrorCase{"", "'' is not pinyin: it has no syllable"},
        ErrorCase{" ' ", "' ' ' is not pinyin: it has no syllable"},
        ErrorCase{"ba\xC3", "'ba\xC3' is not pinyin: it is not UTF-8 text"},
        ErrorCase{"xianxianxianxianxianxianxianxianxian",
                  "'xianxianxianxianxianxianxianxianxian' is not pinyin: it reads as syllables "
                  "in too many ways; separate them with blanks or apostrophes"}));

// Table entries are lower case, use v for ü, and carry no tone digit. Lone vowels such as "i" and
// "u" are rejected, while "m", "r", and "hng" count as syllables.
TEST(Syllable, TableHoldsMandarinAndNothingElse) {
  for (const char* letters : {"a", "zhuang", "lve", "nv", "yo", "r", "m", "hng", "shei", "fiao"}) {
    EXPECT_TRUE(is_syllable(letters)) << letters;
  }
  for (const char* letters : {"", "v", "i", "u", "bv", "xx", "zhuan1", "Zhong", "ü", "lü"}) {
    EXPECT_FALSE(is_syllable(letters)) << letters;
  }
}

}  // namespace
}  // namespace ravelin

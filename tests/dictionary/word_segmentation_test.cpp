#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dictionary/word_dictionary.h"
#include "word_fixture.h"

namespace ravelin {
namespace {

// Pieces as "WORD PINYIN" (the first entry's), or the bare piece when the dictionary does not
// know it.
std::vector<std::string> pieces(const Segmentation& segmentation) {
  std::vector<std::string> lines;
  for (const TextWord& word : segmentation.words) {
    std::string line = word.text;
    if (!word.entries.empty()) line += " " + word.entries.front().pinyin;
    lines.push_back(line);
  }
  return lines;
}

struct SegmentCase {
  const char* text;
  std::vector<std::string> pieces;
};

void PrintTo(const SegmentCase& segment_case, std::ostream* out) {
  *out << segment_case.text;
}

class Segmenting : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(Segmenting, TakesTheMostProbableSplit) {
  const WordDictionary dictionary(fixture_path());
  EXPECT_EQ(pieces(dictionary.segment(GetParam().text, false)), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, Segmenting,
    ::testing::Values(
        SegmentCase{"我喜欢学习中文",
                    {"我 wo3", "喜欢 xi3 huan5", "学习 xue2 xi2", "中文 Zhong1 wen2"}},
        SegmentCase{"我喜歡學習中文",
                    {"我 wo3", "喜歡 xi3 huan5", "學習 xue2 xi2", "中文 Zhong1 wen2"}},
        // Longest match first would take 研究生 and leave 命 on its own.
        SegmentCase{"研究生命起源", {"研究 yan2 jiu1", "生命 sheng1 ming4", "起源 qi3 yuan2"}},
        SegmentCase{"研究生", {"研究生 yan2 jiu1 sheng1"}},
        // What the dictionary does not know stands alone; Latin letters stay together.
        SegmentCase{"我爱中文", {"我 wo3", "爱", "中文 Zhong1 wen2"}},
        SegmentCase{"我有iPhone15", {"我 wo3", "有", "iPhone15"}},
        SegmentCase{"中国，中文", {"中国 Zhong1 guo2", "，", "中文 Zhong1 wen2"}},
        SegmentCase{"好", {"好 hao3"}}, SegmentCase{"", {}},
        SegmentCase{"a\xE4\xB8", {"a", "\xE4", "\xB8"}}));

// The same pass answers a text that is itself a word, as the headword search does.
TEST(Segmenting, GivesTheEntriesOfTheWholeTextAsTheHeadwordSearchDoes) {
  const WordDictionary dictionary(fixture_path());
  for (const char* text : {"好", "好吃", "研究生", "研究生命"}) {
    for (const std::size_t limit : {0U, 1U}) {
      const WordMatches headword = dictionary.find_headword(text, limit);
      const WordMatches whole = dictionary.segment(text, false, limit).whole;
      EXPECT_EQ(whole.total, headword.total) << text << " limit " << limit;
      ASSERT_EQ(whole.entries.size(), headword.entries.size()) << text << " limit " << limit;
      for (std::size_t i = 0; i < whole.entries.size(); ++i) {
        EXPECT_EQ(whole.entries[i].pinyin, headword.entries[i].pinyin) << text;
        EXPECT_EQ(whole.entries[i].definitions, headword.entries[i].definitions) << text;
      }
    }
  }
}

TEST(Segmenting, GivesEveryEntryOfAWordWhenAsked) {
  const WordDictionary dictionary(fixture_path());
  const Segmentation segmentation = dictionary.segment("好吃好", true);
  ASSERT_EQ(pieces(segmentation), (std::vector<std::string>{"好吃 hao3 chi1", "好 hao3"}));
  EXPECT_EQ(listed(segmentation.words[1].entries),
            (std::vector<std::string>{"好 hao3", "好 hao4"}));
  EXPECT_EQ(dictionary.segment("好吃好", false).words[1].entries.size(), 1U);
}

}  // namespace
}  // namespace ravelin

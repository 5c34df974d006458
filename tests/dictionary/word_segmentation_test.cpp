#include <gtest/gtest.h>

#include <fstream>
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

// The fixture, which states the sum of its frequencies in its header (the pass then reads only
// the lines whose headword may be in the text), and a copy without that line, whose every line
// is read to add the sum up: both must split alike.
std::vector<std::string> fixture_with_and_without_sum() {
  std::ifstream in(fixture_path(), std::ios::binary);
  std::string without_sum;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#! frequency_sum=", 0) != 0) without_sum += line + "\n";
  }
  return {fixture_path(), scratch_file("without_sum.txt", without_sum)};
}

class Segmenting : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(Segmenting, TakesTheMostProbableSplit) {
  for (const std::string& path : fixture_with_and_without_sum()) {
    const WordDictionary dictionary(path);
    EXPECT_EQ(pieces(dictionary.segment(GetParam().text, false)), GetParam().pieces) << path;
  }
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

// 研究生 (10) beats 研究 (100) with 生 (100) when 10 / sum > (100 / sum) * (100 / sum), that is
// when the sum is over 1000: the sum stated in the header is the one weighed against.
TEST(Segmenting, WeighsWordsAgainstTheSumTheHeaderStates) {
  const std::string entries =
      "研究生\t研究生\tyan2 jiu1 sheng1\t10\tgraduate student\n"
      "研究\t研究\tyan2 jiu1\t100\tresearch\n"
      "生\t生\tsheng1\t100\tto be born\n";
  const WordDictionary added_up(scratch_file("sum_added_up.txt", entries));
  EXPECT_EQ(pieces(added_up.segment("研究生", false)),
            (std::vector<std::string>{"研究 yan2 jiu1", "生 sheng1"}));
  const WordDictionary stated(
      scratch_file("sum_stated.txt", "# words\n#! frequency_sum=1000000\n" + entries));
  EXPECT_EQ(pieces(stated.segment("研究生", false)),
            (std::vector<std::string>{"研究生 yan2 jiu1 sheng1"}));
}

// CC-CEDICT has headwords of one Latin letter (Q "cute"); a pass that reads only the lines a
// headword of the text may start must still meet them.
TEST(Segmenting, FindsAHeadwordOfOneLatinLetter) {
  const WordDictionary dictionary(
      scratch_file("one_letter.txt",
                   "#! frequency_sum=300\n很\t很\then3\t100\tvery\nQ\tQ\tQ\t100\tcute\n"
                   "QQ\tQQ\tQ Q\t100\ta chat program\n"));
  EXPECT_EQ(pieces(dictionary.segment("很Q", false)), (std::vector<std::string>{"很 hen3", "Q Q"}));
  EXPECT_EQ(pieces(dictionary.segment("QQ很Q", false)),
            (std::vector<std::string>{"QQ Q Q", "很 hen3", "Q Q"}));
}

}  // namespace
}  // namespace ravelin

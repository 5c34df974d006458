#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dictionary/word_dictionary.h"
#include "word_fixture.h"

namespace ravelin {
namespace {

struct EnglishCase {
  const char* words;
  std::vector<std::string> entries;  // in rank order
};

void PrintTo(const EnglishCase& english_case, std::ostream* out) {
  *out << english_case.words;
}

class EnglishQuery : public ::testing::TestWithParam<EnglishCase> {};

TEST_P(EnglishQuery, RanksExactDefinitionsFirstThenByFrequency) {
  const WordDictionary dictionary(fixture_path());
  const WordMatches matches = dictionary.find_english(GetParam().words, 0);
  EXPECT_EQ(listed(matches.entries), GetParam().entries);
  EXPECT_EQ(matches.total, GetParam().entries.size());
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, EnglishQuery,
    ::testing::Values(
        // "to eat" is exactly "eat"; "to eat a meal" only holds it, though more frequent than
        // 食; "to beat" does not hold it at all.
        EnglishCase{"eat", {"吃 chi1", "食 shi2", "吃饭 chi1 fan4"}},
        EnglishCase{"EAT", {"吃 chi1", "食 shi2", "吃饭 chi1 fan4"}},
        EnglishCase{"to eat", {"吃 chi1", "食 shi2", "吃饭 chi1 fan4"}},
        // Notes in brackets do not count against an exact definition.
        EnglishCase{"library", {"图书馆 tu2 shu1 guan3", "库 ku4", "图书馆学 tu2 shu1 guan3 xue2"}},
        // Several words are found together, whole.
        EnglishCase{"fond of", {"好 hao4", "喜欢 xi3 huan5"}},
        EnglishCase{"  living   being ", {"生命 sheng1 ming4"}},
        EnglishCase{"graduate student", {"研究生 yan2 jiu1 sheng1"}},
        EnglishCase{"student", {"研究生 yan2 jiu1 sheng1"}},
        // Words end where letters do, wherever the definition goes on.
        EnglishCase{"study", {"学习 xue2 xi2", "研究 yan2 jiu1", "学 xue2", "习 xi2", "研 yan2"}},
        EnglishCase{"ology", {"学 xue2"}}, EnglishCase{"s", {"的 de5", "阿Q A1 Q"}},
        EnglishCase{"xi", {"西安 Xi1 an1"}},
        EnglishCase{"be", {"好 hao4", "喜欢 xi3 huan5", "生 sheng1", "反感 fan3 gan3"}},
        EnglishCase{"  ", {}}));

TEST(EnglishQuery, KeepsTheLimitAcrossBothKinds) {
  const WordDictionary dictionary(fixture_path());
  const WordMatches eat = dictionary.find_english("eat", 2);
  EXPECT_EQ(listed(eat.entries), (std::vector<std::string>{"吃 chi1", "食 shi2"}));
  EXPECT_EQ(eat.total, 3U);
  const WordMatches life = dictionary.find_english("life", 1);
  EXPECT_EQ(listed(life.entries), (std::vector<std::string>{"生命 sheng1 ming4"}));
  EXPECT_EQ(life.total, 3U);
}

// Close senses share a definition, joined by "; ": each one counts as a definition of its own.
TEST(EnglishQuery, TakesEachSenseOfADefinitionAsExact) {
  const WordDictionary dictionary(
      scratch_file("senses.txt",
                   "吃饭\t吃飯\tchi1 fan4\t20000\tto have a meal/to eat\n"
                   "餐\t餐\tcan1\t15000\tmeal; to eat a meal\n"
                   "吃\t吃\tchi1\t10000\tto consume; to eat/to eat at (a cafeteria etc)\n"
                   "吃食\t吃食\tchi1 shi2\t9000\tto eat; to feed (of animals)\n"));
  const WordMatches eat = dictionary.find_english("eat", 0);
  EXPECT_EQ(listed(eat.entries),
            (std::vector<std::string>{"吃饭 chi1 fan4", "吃 chi1", "吃食 chi1 shi2", "餐 can1"}));
}

}  // namespace
}  // namespace ravelin

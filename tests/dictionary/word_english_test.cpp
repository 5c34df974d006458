#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/word_dictionary.h"
#include "dictionary/word_english.h"
#include "support/data_folder.h"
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
        // A measure word narrows nothing; a field does ("library (computing)").
        EnglishCase{"library", {"图书馆 tu2 shu1 guan3", "库 ku4", "图书馆学 tu2 shu1 guan3 xue2"}},
        // Several words are found together, whole.
        EnglishCase{"fond of", {"好 hao4", "喜欢 xi3 huan5"}},
        EnglishCase{"  living   being ", {"生命 sheng1 ming4"}},
        EnglishCase{"graduate student", {"研究生 yan2 jiu1 sheng1"}},
        EnglishCase{"student", {"研究生 yan2 jiu1 sheng1"}},
        // Words end where letters do, wherever the definition goes on.
        EnglishCase{"study", {"学习 xue2 xi2", "研究 yan2 jiu1", "学 xue2", "习 xi2", "研 yan2"}},
        EnglishCase{"ology", {"学 xue2"}},
        // A name's description, though in its first definition, after a word's second.
        EnglishCase{"s", {"的 de5", "阿Q A1 Q"}}, EnglishCase{"xi", {"西安 Xi1 an1"}},
        EnglishCase{"be", {"好 hao4", "生 sheng1", "反感 fan3 gan3", "喜欢 xi3 huan5"}},
        EnglishCase{"  ", {}}));

TEST(EnglishQuery, KeepsTheLimitAcrossBothKinds) {
  const WordDictionary dictionary(fixture_path());
  const WordMatches eat = dictionary.find_english("eat", 2);
  EXPECT_EQ(listed(eat.entries), (std::vector<std::string>{"吃 chi1", "食 shi2"}));
  EXPECT_EQ(eat.total, 3U);
  // 命 "life" is plain; 生命 "life (as ...)" is narrowed by its note.
  const WordMatches life = dictionary.find_english("life", 1);
  EXPECT_EQ(listed(life.entries), (std::vector<std::string>{"命 ming4"}));
  EXPECT_EQ(life.total, 3U);
}

// Close senses share a definition, joined by "; ": each one counts as a definition of its own,
// at the place of its definition.
TEST(EnglishQuery, TakesEachSenseOfADefinitionAsExact) {
  const WordDictionary dictionary(
      scratch_file("senses.txt",
                   "吃饭\t吃飯\tchi1 fan4\t20000\tto have a meal/to eat\n"
                   "餐\t餐\tcan1\t15000\tmeal; to eat a meal\n"
                   "吃\t吃\tchi1\t10000\tto consume; to eat/to eat at (a cafeteria etc)\n"
                   "吃食\t吃食\tchi1 shi2\t9000\tto eat; to feed (of animals)\n"));
  const WordMatches eat = dictionary.find_english("eat", 0);
  EXPECT_EQ(listed(eat.entries),
            (std::vector<std::string>{"吃 chi1", "吃食 chi1 shi2", "吃饭 chi1 fan4", "餐 can1"}));
}

// An entry that holds "drink" in one way: its headword, a tab and its definitions.
struct RankCase {
  const char* kind;
  std::string line;
};

// The entries in a word file, from the most frequent to the least, so that the order found is
// the ranking's, not the file's.
std::string ranking_file(const std::vector<RankCase>& cases) {
  std::string text;
  std::uint64_t frequency = 100000;
  for (const RankCase& one : cases) {
    const std::string simplified = one.line.substr(0, one.line.find('\t'));
    text.append(simplified).append("\t").append(simplified).append("\tx1\t");
    text.append(std::to_string(frequency)).append("\t");
    text.append(one.line.substr(one.line.find('\t') + 1)).append("\n");
    frequency -= 1000;
  }
  return text;
}

TEST(EnglishQuery, RanksByTheKindAndPlaceOfTheSense) {
  const std::vector<RankCase> file = {
      {"within", "甲\tto drink tea"},
      {"labelled", "乙\tto use/(courteous) to drink"},
      {"only_in_a_note", "丙\tbeverage (to drink)"},
      {"narrowed", "丁\tto drink (alcohol)"},
      {"plain_second", "戊\tto shout/to drink"},
      {"measure_word_note", "己\tdrink (CL:杯[bei1])"},
      {"plain_first", "庚\tto drink/variant of 嗬[he1]"},
      {"label_in_a_list", "辛\t(Tw, coll.) to drink"},
      {"idiom", "壬\t(idiom) to drink"},
      {"plain_first_rarer", "癸\tto drink"},
  };
  const WordDictionary dictionary(scratch_file("ranking.txt", ranking_file(file)));
  const WordMatches drink = dictionary.find_english("drink", 0);
  EXPECT_EQ(listed(drink.entries),
            (std::vector<std::string>{"己 x1", "庚 x1", "癸 x1", "戊 x1", "丁 x1", "辛 x1", "壬 x1",
                                      "乙 x1", "甲 x1", "丙 x1"}));
  EXPECT_EQ(drink.total, file.size());
  // The limit keeps the best, not the first in the file.
  const WordMatches three = dictionary.find_english("drink", 3);
  EXPECT_EQ(listed(three.entries), (std::vector<std::string>{"己 x1", "庚 x1", "癸 x1"}));
  EXPECT_EQ(three.total, file.size());
}

// A common character whose gloss gives the words in its first sense; a rare one, or one that
// gives them later, or inside another word, does not count.
TEST(EnglishGlosses, NameTheCommonCharactersOfTheFirstSense) {
  const testing::DataFolder data;
  data.write_bytes(kGlossFile,
                   "早\tearly; morning; breakfast\n"
                   "快\trapid, quick, speedy, fast; soon\n"
                   "驶\tsail, drive, pilot; fast, quick\n"
                   "斋\tfast, abstain (from meat); study\n"
                   "嘌\tfast\n"
                   "速\tquick, prompt, speedy\r\n");
  const DataFolders folders{{data.path().string()}};
  for (const char* words : {"fast", "FAST", "to  fast", "abstain"}) {
    const GlossedCharacters glossed = characters_glossed_as(folders, words);
    EXPECT_TRUE(glossed.outcome.file_opened);
    const std::vector<std::string> expected = std::string(words) == "abstain"
                                                  ? std::vector<std::string>{"斋"}
                                                  : std::vector<std::string>{"快", "斋"};
    EXPECT_EQ(glossed.characters, expected) << words;
  }
  EXPECT_EQ(characters_glossed_as(folders, "speedy").characters,
            (std::vector<std::string>{"快", "速"}));
  EXPECT_TRUE(characters_glossed_as(folders, "fas").characters.empty());
  EXPECT_TRUE(characters_glossed_as(folders, " ").characters.empty());
  const testing::DataFolder empty;
  EXPECT_FALSE(
      characters_glossed_as(DataFolders{{empty.path().string()}}, "fast").outcome.file_opened);
}

const std::string kFastWords =
    "迅速\t迅速\txun4 su4\t6000\trapid/speedy/fast\n"
    "快\t快\tkuai4\t5000\trapid/quick/speed\n"
    "快速\t快速\tkuai4 su4\t4000\tfast/high-speed/rapid\n"
    "速\t速\tsu4\t3000\tfast/rapid/quick/velocity\n"
    "斋\t齋\tZhai1\t100\tsurname Zhai\n"
    "斋\t齋\tzhai1\t100\tto fast or abstain from meat, wine etc/vegetarian diet/study room\n";

// A glossed character's entry ranks as if its first sense were the words: found through its
// gloss alone (快), or raised (斋, whose sense only holds "fast"); its other entries stay out.
TEST(EnglishGlosses, RankTheGlossedCharactersEntries) {
  const WordFile file(scratch_file("fast.txt", kFastWords));
  const WordMatches plain = find_english_in(file, "fast", 0, {});
  EXPECT_EQ(listed(plain.entries),
            (std::vector<std::string>{"快速 kuai4 su4", "速 su4", "迅速 xun4 su4", "斋 zhai1"}));
  const WordMatches glossed = find_english_in(file, "fast", 0, {"快", "斋"});
  EXPECT_EQ(listed(glossed.entries),
            (std::vector<std::string>{"快 kuai4", "快速 kuai4 su4", "速 su4", "斋 zhai1",
                                      "迅速 xun4 su4"}));
  EXPECT_EQ(glossed.total, 5U);
  const WordMatches two = find_english_in(file, "fast", 2, {"快", "斋"});
  EXPECT_EQ(listed(two.entries), (std::vector<std::string>{"快 kuai4", "快速 kuai4 su4"}));
  EXPECT_EQ(two.total, 5U);
  // None of 斋's entries holds "tea": its everyday one stands for it, not the surname.
  const WordMatches diet = find_english_in(file, "tea", 0, {"斋"});
  EXPECT_EQ(listed(diet.entries), (std::vector<std::string>{"斋 zhai1"}));
  // A traditional form finds the same entry once.
  const WordMatches both = find_english_in(file, "fast", 0, {"斋", "齋"});
  EXPECT_EQ(both.total, 4U);
}

}  // namespace
}  // namespace ravelin

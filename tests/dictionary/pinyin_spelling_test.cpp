#include "dictionary/pinyin_spelling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include "dictionary/marked_syllables.h"
#include "platform/encoding.h"

namespace ravelin {
namespace {

struct Spelling {
  const char* typed;
  const char* key;
};

void PrintTo(const Spelling& spelling, std::ostream* out) {
  *out << spelling.typed << " -> " << spelling.key;
}

class TypedSyllable : public ::testing::TestWithParam<Spelling> {};

TEST_P(TypedSyllable, IsSpeltAsTheDataKeysIt) {
  EXPECT_EQ(key_from_typed(GetParam().typed), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Words, TypedSyllable,
    ::testing::Values(
        // As the data keys them already.
        Spelling{"ba", "ba"}, Spelling{"ba1", "ba1"}, Spelling{"lv4", "lv4"},
        // Tone marks, precomposed and combining; ü, u: and ê.
        Spelling{"bā", "ba1"}, Spelling{"hǎo", "hao3"}, Spelling{"lǜ", "lv4"},
        Spelling{"nǚ", "nv3"}, Spelling{"lüè", "lve4"}, Spelling{"nü", "nv"}, Spelling{"lu:", "lv"},
        Spelling{"lu:4", "lv4"}, Spelling{"lu:è", "lve4"}, Spelling{"ba\u0304", "ba1"},
        Spelling{"lu\u0308\u0300", "lv4"}, Spelling{"ế", "e2"}, Spelling{"e\u0302\u0304", "e1"},
        Spelling{"ḿ", "m2"}, Spelling{"ňg", "ng3"}, Spelling{"zhōng", "zhong1"},
        // Capitals, marked or not, as the word queries read them.
        Spelling{"Ā", "a1"}, Spelling{"LǛ", "lv4"}, Spelling{"Zhong1", "zhong1"},
        // Not one syllable: looked up as typed.
        Spelling{"", ""}, Spelling{"好", "好"}, Spelling{"nǐhǎo", "nǐhǎo"}, Spelling{"bā1", "bā1"},
        Spelling{"ba1a", "ba1a"}, Spelling{"ba6", "ba6"}, Spelling{"a:", "a:"},
        Spelling{"\u0304a", "\u0304a"}, Spelling{"b\xC3", "b\xC3"},
        Spelling{"\xC1\xA1", "\xC1\xA1"}, Spelling{"ba ma", "ba ma"}));

class KeyReading : public ::testing::TestWithParam<MarkedSyllable> {};

TEST_P(KeyReading, CarriesItsToneMark) {
  EXPECT_EQ(reading_from_key(GetParam().key), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(Syllables, KeyReading, ::testing::ValuesIn(kMarkedSyllables));

INSTANTIATE_TEST_SUITE_P(Keys, KeyReading,
                         ::testing::Values(MarkedSyllable{"hao4", "hào"},
                                           MarkedSyllable{"lve4", "lüè"},
                                           MarkedSyllable{"ba", "ba"}, MarkedSyllable{"n4", "ǹ"},
                                           // Not keys: unchanged.
                                           MarkedSyllable{"5", "5"}, MarkedSyllable{"Ba1", "Ba1"}));

// Every key of the shipped tone file, written with its mark, reads back as the same key:
// what `ravelin 好` shows can be typed as a word again.
TEST(KeyReading, EveryToneKeyOfTheDataReadsBack) {
  std::ifstream data(std::string(RAVELIN_SOURCE_DATA) + "/Pinyin-cc_cedict-tone.dat");
  ASSERT_TRUE(data.is_open());
  std::set<std::string> keys;
  for (std::string token; data >> token;) {
    const char last = token.back();
    if (last >= '1' && last <= '4') keys.insert(token);
  }
  ASSERT_GT(keys.size(), 1000U);
  for (const std::string& key : keys) EXPECT_EQ(key_from_typed(reading_from_key(key)), key);
}

TEST(ChineseCharacter, IsOneIdeograph) {
  for (const char* word : {"好", "〇", "㐀", "𠀀", "丽"})
    EXPECT_TRUE(is_chinese_character(word)) << word;
  for (const char* word : {"", "a", "好好", "好a", "ā", "。", "あ", "\xE5\xA5"}) {
    EXPECT_FALSE(is_chinese_character(word)) << word;
  }
}

}  // namespace
}  // namespace ravelin

#include "learning/card_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/pinyin_syllables.h"

namespace ravelin::learning {
namespace {

// Every reading marked through the cache is the reading marked_reading gives, the first time
// and from the cache: items that are no syllable, long ones that are never kept, empty ones
// between spaces, and items that differ only in a byte the key must hold (a zero byte, their
// length).
TEST(ToneMarks, SameAsMarkedReading) {
  std::vector<std::string> readings = {"Zhong1 guo2",
                                       "lv4 lu:4 nv3",
                                       "hao3",
                                       "HAO3 Hao3",
                                       "r5 xx5 M m2 Hm1",
                                       "zhuang4 shuang1 chuang2",
                                       "zhuangg4 abcdefgh1",
                                       "",
                                       " ",
                                       "a  a",
                                       "a1 a11 a1a 1a",
                                       "· , A",
                                       std::string("a1 \0a1 a1\0", 10),
                                       "\xe4\xb8\xad guo2"};
  // Enough different items that the cache grows several times over.
  const std::string letters = "aeiouvngzh";
  for (const char first : letters) {
    for (const char second : letters) {
      for (const char tone : std::string("12345")) {
        readings.push_back(std::string{first, second, tone} + " " + std::string{second, tone});
      }
    }
  }
  ToneMarks marks;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& reading : readings) {
      EXPECT_EQ(marks.marked(reading), marked_reading(reading)) << reading;
      std::string text = "x";
      marks.append(text, reading);
      EXPECT_EQ(text, "x" + marked_reading(reading)) << reading;
    }
  }
}

struct WordCase {
  SavedWord word;
  const char* headword;
  const char* readings;
};

SavedWord word(std::string simplified, std::vector<SavedEntry> entries) {
  return {std::move(simplified), std::move(entries), 0, {}, {}, {}};
}

// A headword names each traditional form that differs once, and the readings each marked
// reading once, in the order of the entries; appended, they go after what the text held.
TEST(CardText, HeadwordAndReadings) {
  const std::vector<WordCase> cases = {
      {word("好", {{"好", "hao3", ""}, {"好", "hao4", ""}}), "好", "hǎo / hào"},
      {word("还", {{"還", "hai2", ""}, {"還", "huan2", ""}}), "还 (還)", "hái / huán"},
      {word("和", {{"和", "he2", ""}, {"龢", "he2", ""}, {"咊", "he2", ""}, {"龢", "huo4", ""}}),
       "和 (龢 / 咊)", "hé / huò"},
      {word("了", {{"了", "le5", ""}, {"瞭", "liao3", ""}, {"了", "liao3", ""}}), "了 (瞭)",
       "le / liǎo"},
      {word("中国", {{"中國", "Zhong1 guo2", ""}}), "中国 (中國)", "Zhōng guó"},
      // Empty fields, as a file written by hand may hold: a separator follows only some text.
      {word("甲", {{"", "", ""}, {"乙", "jia3", ""}, {"乙", "", ""}}), "甲 (乙)", "jiǎ"},
      {word("丙", {{"丁", "bing3", ""}, {"", "bing3", ""}}), "丙 (丁 / )", "bǐng"},
  };
  ToneMarks marks;
  for (const WordCase& one : cases) {
    EXPECT_EQ(headword(one.word), one.headword);
    EXPECT_EQ(marked_readings(one.word), one.readings);
    EXPECT_EQ(marked_readings(one.word, marks), one.readings);
    std::string text = "> ";
    append_headword(text, one.word);
    text += " | ";
    marks.append_readings(text, one.word);
    EXPECT_EQ(text, std::string("> ") + one.headword + " | " + one.readings);
  }
}

}  // namespace
}  // namespace ravelin::learning

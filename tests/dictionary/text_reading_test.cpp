#include "dictionary/text_reading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "dictionary/reading_model.h"
#include "dictionary/text_split.h"
#include "word_fixture.h"

namespace ravelin {
namespace {

const WordIndex& fixture_index() {
  static const std::unique_ptr<WordIndex> index = [] {
    std::ifstream in(fixture_path(), std::ios::binary);
    return WordIndex::of_text({std::istreambuf_iterator<char>(in), {}});
  }();
  return *index;
}

// Pieces as the text of each, with its kind where it is no word: "我", "有?" (unknown),
// "iPhone15#" (other), "␣" (blank), "\xE4!" (invalid).
std::vector<std::string> split_of(std::string_view text) {
  std::vector<std::string> shown;
  for (const TextPiece& piece : split_text(fixture_index(), text)) {
    std::string item(text.substr(piece.begin, piece.end - piece.begin));
    switch (piece.kind) {
      case PieceKind::word:
        break;
      case PieceKind::unknown:
        item += "?";
        break;
      case PieceKind::other:
        item += "#";
        break;
      case PieceKind::blank:
        item = "␣";
        break;
      case PieceKind::invalid:
        item += "!";
        break;
    }
    shown.push_back(item);
  }
  return shown;
}

struct SplitCase {
  const char* name;
  const char* text;
  std::vector<std::string> pieces;
};

class Splitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, TakesTheMostProbableSplit) {
  EXPECT_EQ(split_of(GetParam().text), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, Splitting,
    ::testing::Values(
        SplitCase{"words", "我喜欢学习中文", {"我", "喜欢", "学习", "中文"}},
        SplitCase{"traditional", "我喜歡學習中文", {"我", "喜歡", "學習", "中文"}},
        // Longest match first would take 研究生 and leave 命 on its own.
        SplitCase{"not_greedy", "研究生命起源", {"研究", "生命", "起源"}},
        SplitCase{"whole_word", "研究生", {"研究生"}},
        SplitCase{"unknown_character", "我爱中文", {"我", "爱?", "中文"}},
        // Letters, digits and punctuation stay together; blanks are pieces of their own.
        SplitCase{"letters_and_digits", "我有iPhone15", {"我", "有?", "iPhone15#"}},
        SplitCase{"year", "2001年好", {"2001#", "年?", "好"}},
        SplitCase{"punctuation", "中国——中文。", {"中国", "——#", "中文", "。#"}},
        SplitCase{"blanks", "我 \t好 ", {"我", "␣", "好", "␣"}},
        SplitCase{"mixed_headwords", "AA制卡拉OK", {"AA制", "卡拉OK"}}, SplitCase{"empty", "", {}},
        SplitCase{"not_utf8", "a\xE4\xB8好", {"a#", "\xE4\xB8!", "好"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(Splitting, PiecesPutTogetherAreTheText) {
  std::mt19937 random(20261213);
  const std::vector<std::string> parts = {"我",   "喜欢", "中国", "a",      "1",
                                          " ",    "\n",   "。",   "\xE4",   "\xB8",
                                          "\x80", "卡拉", "OK",   "研究生", "\t"};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 12);
    for (int part = 0; part < count; ++part) text += parts[random() % parts.size()];
    std::string together;
    std::size_t expected_begin = 0;
    for (const TextPiece& piece : split_text(fixture_index(), text)) {
      EXPECT_EQ(piece.begin, expected_begin);
      EXPECT_LT(piece.begin, piece.end);
      together += text.substr(piece.begin, piece.end - piece.begin);
      expected_begin = piece.end;
    }
    EXPECT_EQ(together, text);
  }
}

// A splitter keeps the steps it took through the index for the texts after: one that has split
// many texts splits each as a new one does.
TEST(Splitting, ASplitterThatRemembersSplitsAsANewOne) {
  std::mt19937 random(7);
  const std::vector<std::string> parts = {"我",   "喜欢",   "学习", "中文", "研究",
                                          "生命", "研究生", "起源", "AA制", "卡拉OK",
                                          "中国", "。",     " ",    "爱"};
  TextSplitter splitter(fixture_index());
  std::vector<TextPiece> pieces;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 10);
    for (int part = 0; part < count; ++part) text += parts[random() % parts.size()];
    splitter.split(text, pieces);
    const std::vector<TextPiece> fresh = split_text(fixture_index(), text);
    ASSERT_EQ(pieces.size(), fresh.size()) << text;
    for (std::size_t at = 0; at < pieces.size(); ++at) {
      EXPECT_EQ(pieces[at].end, fresh[at].end) << text;
      EXPECT_EQ(pieces[at].node, fresh[at].node) << text;
      EXPECT_EQ(pieces[at].kind, fresh[at].kind) << text;
    }
  }
}

// A small dictionary and model of their own, for readings in context.
constexpr std::string_view kWords =
    "#! frequency_sum=100000\n"
    "还\t還\thai2\t9000\tstill/yet\n"
    "还\t還\thuan2\t9000\tto pay back\n"
    "还\t還\tHuan2\t9000\tsurname Huan\n"
    "我们\t我們\two3 men5\t8000\twe\n"
    "要\t要\tyao4\t7000\tto want\n"
    "钱\t錢\tqian2\t6000\tmoney\n"
    "认识\t認識\tren4 shi5\t5000\tto know\n"
    "识\t識\tshi2\t100\tto know\n"
    "校长\t校長\txiao4 chang2\t900\tmade-up reading\n"
    "校长\t校長\txiao4 zhang3\t900\tprincipal\n";

constexpr std::string_view kModel =
    "# a test model\n"
    "还\thai2\thai2 huan2\n"
    "\tR1\t钱\thuan2\t5\t0\n"
    "\tRW\t钱\thuan2\t4\t1\n"
    "识\tshi2\tshi2 zhi4\n"
    "长\tchang2\tchang2 zhang3\n"
    "\tW\t校长\tzhang3\t200\t0\n";

struct Fixture {
  std::unique_ptr<WordIndex> index = WordIndex::of_text(std::string(kWords));
  std::unique_ptr<ReadingModel> model = ReadingModel::of_text(std::string(kModel));
};

// Each word as "TEXT PINYIN" as read in context.
std::vector<std::string> readings_of(const Fixture& fixture, std::string_view text,
                                     bool with_model = true) {
  std::vector<std::string> shown;
  for (const ReadWord& word :
       read_text(*fixture.index, with_model ? fixture.model.get() : nullptr, text)) {
    shown.push_back(std::string(text.substr(word.piece.begin, word.piece.end - word.piece.begin)) +
                    " " + word.pinyin);
  }
  return shown;
}

TEST(ReadingInContext, TheRulesOfACharacterChooseItsReading) {
  const Fixture fixture;
  EXPECT_EQ(
      readings_of(fixture, "我们还要还钱"),
      (std::vector<std::string>{"我们 wo3 men5", "还 hai2", "要 yao4", "还 huan2", "钱 qian2"}));
  // Without the model every word takes its everyday entry.
  EXPECT_EQ(readings_of(fixture, "我们还要还钱", false)[3], "还 hai2");
}

TEST(ReadingInContext, TheChosenEntryComesFirst) {
  const Fixture fixture;
  const std::string text = "还钱";
  const std::vector<ReadWord> words = read_text(*fixture.index, fixture.model.get(), text);
  ASSERT_EQ(words.size(), 2U);
  const std::vector<std::uint32_t> lines = words[0].entries_chosen_first();
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], words[0].chosen);
  EXPECT_EQ(parse_entry(fixture.index->line_at(lines[0]))->pinyin, "huan2");
  EXPECT_EQ(parse_entry(fixture.index->line_at(lines[1]))->pinyin, "hai2");
  EXPECT_EQ(parse_entry(fixture.index->line_at(lines[2]))->pinyin, "Huan2");
}

TEST(ReadingInContext, OnlyStrongRulesOverruleAWordsOwnReading) {
  const Fixture fixture;
  // The model's rule for 长 in 校长 holds 200 times out of 200: it picks the second entry.
  EXPECT_EQ(readings_of(fixture, "校长"), std::vector<std::string>{"校长 xiao4 zhang3"});
  // A word's neutral tone is kept as the entry writes it, and given as the character's own tone
  // where a reading is compared.
  const std::string text = "认识";
  const std::vector<ReadWord> words = read_text(*fixture.index, fixture.model.get(), text);
  EXPECT_EQ(words.at(0).pinyin, "ren4 shi5");
  EXPECT_EQ(reading_at(words, text, 3, fixture.model.get()), "shi2");
  EXPECT_EQ(reading_at(words, text, 0, fixture.model.get()), "ren4");
}

TEST(ReadingInContext, CitationReadings) {
  const std::unique_ptr<ReadingModel> model =
      ReadingModel::of_text("识\tshi2\tshi2 zhi4\n了\tle5\tle5 liao3\n");
  const CharacterRules* shi = model->character(U'识');
  const CharacterRules* le = model->character(U'了');
  ASSERT_TRUE(shi && le);
  EXPECT_EQ(citation_reading("shi5", shi), "shi2");
  EXPECT_EQ(citation_reading("Shi4", shi), "shi4");
  EXPECT_EQ(citation_reading("le5", le), "le5");  // mostly neutral: stays so
  EXPECT_EQ(citation_reading("xx5", shi), "xx5");
  EXPECT_EQ(citation_reading("shi5", nullptr), "shi5");
  EXPECT_EQ(model->character(U'好'), nullptr);
}

// A word's decision made ahead, then finished with the character beside its edge, reads as the
// whole decision does: rules of every kind that holds in a word, outweighing one another, tied,
// and weaker than the word's own reading.
TEST(ReadingInContext, ADecisionMadeAheadForAWordReadsAsTheWholeOne) {
  const std::unique_ptr<ReadingModel> model = ReadingModel::of_text(
      "长\tchang2\tchang2 zhang3\n"
      "\tL1\t校\tzhang3\t300\t0\n"
      "\tL1\t很\tchang2\t900\t0\n"
      "\tR1\t大\tzhang3\t900\t0\n"
      "\tR1\t$\tzhang3\t90\t0\n"
      "\tR1\t江\tchang2\t300\t0\n"
      "\tW\t长大\tzhang3\t300\t0\n"
      "\tW\t长江\tchang2\t300\t0\n"
      "\tB\tzhang3\tchang2\t2\t0\n"
      "\tRAW\tZhang3\tchang2\t5000\t0\n");
  const CharacterRules* rules = model->character(U'长');
  ASSERT_NE(rules, nullptr);
  struct Case {
    std::string_view text;
    std::size_t word_begin, word_end, character;  // bytes
    std::string_view raw;
  };
  const Case cases[] = {
      {"很长大", 3, 9, 3, "zhang3"},    // first character: the one before it is open
      {"长大了", 0, 6, 0, "zhang3"},    // at the start of the text
      {"校长", 0, 6, 3, "zhang3"},      // last character, at the end of the text
      {"校长江河", 0, 6, 3, "chang2"},  // last character, the one after it open
      {"一长江", 3, 9, 3, "chang2"},
      {"一长江", 3, 9, 3, "Zhang3"},  // an entry's own spelling as a feature
      {"长长长", 0, 9, 3, "chang2"},  // a middle character: nothing open
      {"长长长", 0, 9, 3, "zhang3"},
  };
  for (const Case& c : cases) {
    const std::vector<TextPiece> pieces{{0, c.word_begin, PieceKind::unknown, WordIndex::kRoot},
                                        {c.word_begin, c.word_end, PieceKind::word, 1},
                                        {c.word_end, c.text.size(), PieceKind::unknown, 0}};
    const std::string base = citation_reading(c.raw, rules);
    const ReadingContext context{
        nullptr, nullptr, c.text, &pieces, 1, c.character, base, std::string(c.raw), true};
    const std::string_view word = c.text.substr(c.word_begin, c.word_end - c.word_begin);
    const InWordDecision decision =
        prepare_in_word(*rules, word, c.character - c.word_begin, base, c.raw);
    EXPECT_EQ(decide_in_word(*rules, decision, c.text, c.character, base),
              decide_reading(*rules, context))
        << c.text << " " << c.raw;
  }
}

// What a reader keeps of a word is the word's own: the next place it stands is read afresh.
TEST(ReadingInContext, AWordMetAgainIsReadInItsNewPlace) {
  const Fixture fixture;
  const std::unique_ptr<ReadingModel> model =
      ReadingModel::of_text("长\tchang2\tchang2 zhang3\n\tR1\t们\tzhang3\t900\t0\n");
  TextReading reading(*fixture.index, model.get());
  for (const std::string_view text : {"校长们", "校长", "校长们"}) {
    const std::vector<ReadWord> words = reading.read(text);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0].pinyin, text.size() > 6 ? "xiao4 zhang3" : "xiao4 chang2") << text;
  }
}

// A reader that may remember one word forgets what it knew between texts, and keeps the words
// of a text beyond its room for that text only: it reads each text as a new reader would.
TEST(ReadingInContext, AReaderThatForgetsReadsAsANewOne) {
  const Fixture fixture;
  TextReading reading(*fixture.index, fixture.model.get(), 1);
  for (const std::string_view text :
       {"我们还要还钱", "认识校长", "还钱", "我们认识校长还要钱", "校长们还钱"}) {
    std::vector<std::string> got;
    std::vector<std::string> expected;
    for (const ReadWord& word : reading.read(text)) got.push_back(word.pinyin);
    for (const ReadWord& word : read_text(*fixture.index, fixture.model.get(), text)) {
      expected.push_back(word.pinyin);
    }
    EXPECT_EQ(got, expected) << text;
    EXPECT_GT(got.size(), 1U) << text;
  }
}

// A character with many rules finds each, of whatever kind; a feature given twice keeps the
// later rule, as the model file's reader always has.
TEST(ReadingInContext, EveryRuleOfACharacterIsFound) {
  std::string model_text = "还\thai2\thai2 huan2\n";
  const std::vector<std::string> after = {"钱", "书", "款", "债", "给", "清", "乡", "原", "手",
                                          "价", "账", "击", "礼", "魂", "俗", "阳", "嘴", "贷",
                                          "是", "有", "在", "会", "能", "没", "不", "很", "真"};
  for (std::size_t k = 0; k < after.size(); ++k) {
    // Half of them for each reading, weighed alike; both kinds beside each other.
    const char* reading = k % 2 == 0 ? "huan2" : "hai2";
    model_text += "\tR1\t" + after[k] + "\t" + reading + "\t50\t0\n";
    model_text += "\tL1\t" + after[k] + "\t" + reading + "\t50\t0\n";
  }
  model_text += "\tR1\t钱\thai2\t50\t0\n";  // 钱 given again: this one holds
  const std::unique_ptr<ReadingModel> model = ReadingModel::of_text(model_text);
  const Fixture fixture;
  for (std::size_t k = 0; k < after.size(); ++k) {
    // The first 还 of "还X还" reads by the rule R1 X, the second by L1 X.
    const std::string text = "还" + after[k] + "还";
    std::vector<std::string> readings;
    for (const ReadWord& word : read_text(*fixture.index, model.get(), text)) {
      if (text.substr(word.piece.begin, word.piece.end - word.piece.begin) == "还") {
        readings.push_back(word.pinyin);
      }
    }
    ASSERT_EQ(readings.size(), 2U) << text;
    const char* expected = k == 0 ? "hai2 huan2" : (k % 2 == 0 ? "huan2 huan2" : "hai2 hai2");
    EXPECT_EQ(readings[0] + " " + readings[1], expected) << text;
  }
}

TEST(ReadingInContext, AModelFileOfAnyShapeIsReadSafely) {
  for (const char* text : {"", "\t\t\t\n", "还\n\tR1\n", "还\thai2\n\tR1\t钱\thuan2\tx\ty\n",
                           "\xE4\n\tR1\t\t\t\t\n", "# only a comment"}) {
    const std::unique_ptr<ReadingModel> model = ReadingModel::of_text(text);
    const Fixture fixture;
    const std::vector<ReadWord> words = read_text(*fixture.index, model.get(), "还钱");
    EXPECT_EQ(words.size(), 2U) << text;
  }
}

}  // namespace
}  // namespace ravelin

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/character_info.h"
#include "cli/entry_format.h"
#include "cli/text_reader.h"
#include "cli/word_answers.h"
#include "dictionary/hsk_levels.h"
#include "recorded_output.h"
#include "support/data_folder.h"

namespace ravelin {
namespace {

using Lines = std::vector<std::string>;

// The fixture dictionary with the character files of 好 and 學, and HSK levels for some of
// their words: 你好 has none, as in the lists.
class HskAnswers : public ::testing::Test {
 protected:
  HskAnswers() {
    std::ifstream fixture(std::string(RAVELIN_WORD_FIXTURES) + "/words.txt", std::ios::binary);
    data_.write_bytes(kWordFile, std::string(std::istreambuf_iterator<char>(fixture), {}));
    data_.write_gbk(kTonelessFile, "hao 好 /\nxue 學 /\n");
    data_.write_gbk(kToneFile, "hao3 hao4 好 /\nxue2 學 /\n");
    data_.write_bytes(kGlossFile, "好\tgood\n學\tlearning\n");
    data_.write_bytes(kInfoFile, "好\t38:女\t6\t\t\n學\t39:子\t16\t学\t\n");
    data_.write_bytes(
        kHskWordFile,
        "# levels\n我\t1\n好\t1\n好吃\t1\n喜欢\t1\n学习\t1\n中文\t1\n生命\t3\n研究\t4\n"
        "起源\t7\n");
    data_.write_bytes(kHskCharacterFile, "# levels\n好\t1\n学\t1\n");
  }

  WordSource source() const { return WordSource(DataFolders{{data_.path().string()}}); }

  // The vocabulary of `text` with the reader's options.
  Lines vocabulary(const std::string& text, int hsk_above, bool json = false) {
    data_.write_bytes("text.txt", text);
    ReaderOptions reader;
    reader.layout = ReaderLayout::vocabulary;
    reader.hsk_above = hsk_above;
    reader.json = json;
    WordSource words = source();
    RecordedOutput out;
    EXPECT_EQ(read_texts({(data_.path() / "text.txt").string()}, reader, words, out), kExitFound);
    EXPECT_TRUE(out.messages.empty());
    return out.lines;
  }

  testing::DataFolder data_;
  RecordedOutput out_;
  AnswerOptions options_;
};

TEST(HskMarks, NameTheLevelAsTheListsDo) {
  EXPECT_EQ(hsk_mark(0), "");
  EXPECT_EQ(hsk_mark(1), "HSK 1");
  EXPECT_EQ(hsk_mark(6), "HSK 6");
  EXPECT_EQ(hsk_mark(7), "HSK 7-9");
  EXPECT_EQ(hsk_json(0), Json(nullptr));
  EXPECT_EQ(hsk_json(7), Json(7));
}

// The entry view marks each word that has a level between its reading and its definitions,
// the words that contain the query too; a word without one is written as before.
TEST_F(HskAnswers, TheEntryViewShowsEachWordsLevel) {
  WordSource words = source();
  EXPECT_EQ(answer_definition(words, "好", options_, out_), kExitFound);
  EXPECT_EQ(out_.lines, (Lines{"好  hǎo  HSK 1  good; well; proper; easy to; very",
                               "好  hào  HSK 1  to be fond of; to have a tendency to",
                               "words with 好:", "你好  nǐ hǎo  hello; hi",
                               "好吃  hǎo chī  HSK 1  tasty; delicious"}));
  out_.lines.clear();
  // Pinyin and a text that is no entry, read word by word, as well.
  EXPECT_EQ(answer_definition(words, "qiyuan", options_, out_), kExitFound);
  EXPECT_EQ(answer_definition(words, "研究生命", options_, out_), kExitFound);
  EXPECT_EQ(out_.lines, (Lines{"起源  qǐ yuán  HSK 7-9  origin; to originate; to come from",
                               "研究  yán jiū  HSK 4  research; to study",
                               "生命  shēng mìng  HSK 3  life (as the characteristic of living "
                               "beings); living being"}));
  EXPECT_TRUE(out_.messages.empty());
}

TEST_F(HskAnswers, TheEntryViewInJsonHasALevelOrNull) {
  WordSource words = source();
  options_.json = true;
  EXPECT_EQ(answer_definition(words, "好", options_, out_), kExitFound);
  EXPECT_EQ(answer_definition(words, "研究生命", options_, out_), kExitFound);
  ASSERT_EQ(out_.lines.size(), 5U);
  EXPECT_EQ(Json::parse(out_.lines[0])["hsk"], 1);
  const Json hello = Json::parse(out_.lines[2]);
  EXPECT_EQ(hello["simplified"], "你好");
  EXPECT_EQ(hello["containing"], "好");
  ASSERT_TRUE(hello.contains("hsk"));
  EXPECT_EQ(hello["hsk"], nullptr);
  const Json text = Json::parse(out_.lines[4]);
  EXPECT_EQ(text["words"][0]["entries"][0]["hsk"], 4);
  EXPECT_EQ(text["words"][1]["entries"][0]["hsk"], 3);
}

// The other answers stay as they were.
TEST_F(HskAnswers, OnlyTheEntryViewAndTheDetailsShowLevels) {
  WordSource words = source();
  EXPECT_EQ(answer_chinese(words, "好吃", options_, out_), kExitFound);
  EXPECT_EQ(answer_pinyin(words, "haochi", parse_pinyin("haochi"), options_, out_), kExitFound);
  EXPECT_EQ(out_.lines,
            (Lines{"好吃  hǎo chī  tasty; delicious", "好吃  hǎo chī  tasty; delicious"}));
  options_.json = true;
  EXPECT_EQ(answer_chinese(words, "好吃", options_, out_), kExitFound);
  EXPECT_FALSE(Json::parse(out_.lines.back()).contains("hsk"));
}

// Without the level files every answer is what it was without levels.
TEST_F(HskAnswers, MissingLevelFilesLeaveTheAnswersAsTheyWere) {
  std::filesystem::remove(data_.path() / std::string(kHskWordFile));
  std::filesystem::remove(data_.path() / std::string(kHskCharacterFile));
  WordSource words = source();
  EXPECT_EQ(answer_definition(words, "好吃", options_, out_), kExitFound);
  EXPECT_EQ(answer_character_info(words, "好", options_, out_), kExitFound);
  ASSERT_GE(out_.lines.size(), 2U);
  EXPECT_EQ(out_.lines[0], "好吃  hǎo chī  tasty; delicious");
  EXPECT_EQ(out_.lines[1], "好  hǎo hào  good");
  EXPECT_TRUE(out_.messages.empty());
  EXPECT_EQ(vocabulary("好吃\n", 0), Lines{"1\t好吃\thǎo chī\t-\ttasty"});
}

// The details of a character give its level from the list of characters, a traditional one
// that of its simplified form, and each word its own.
TEST_F(HskAnswers, TheDetailsShowTheCharactersLevel) {
  WordSource words = source();
  options_.limit = 2;
  EXPECT_EQ(answer_character_info(words, "好學", options_, out_), kExitFound);
  EXPECT_EQ(
      out_.lines,
      (Lines{"好  hǎo hào  HSK 1  good", "radical: 女 (38)", "strokes: 6", "code: U+597D, GBK BAC3",
             "words:", "你好  nǐ hǎo  hello; hi", "好吃  hǎo chī  HSK 1  tasty; delicious", "",
             "學  xué  HSK 1  learning", "radical: 子 (39)", "strokes: 16", "simplified: 学",
             "code: U+5B78, GBK 8C57", "words:", "学习 (學習)  xué xí  HSK 1  to learn; to study",
             "图书馆学 (圖書館學)  tú shū guǎn xué  library science"}));
  out_.lines.clear();
  options_.json = true;
  EXPECT_EQ(answer_character_info(words, "好", options_, out_), kExitFound);
  ASSERT_EQ(out_.lines.size(), 1U);
  const Json good = Json::parse(out_.lines[0]);
  EXPECT_EQ(good["hsk"], 1);
  EXPECT_EQ(good["words"][0]["simplified"], "你好");
  EXPECT_EQ(good["words"][0]["hsk"], nullptr);
  EXPECT_EQ(good["words"][1]["hsk"], 1);
}

// --hsk-above N keeps the words above level N and those the lists lack, each with its level.
TEST_F(HskAnswers, TheVocabularyKeepsTheWordsAboveALevel) {
  const std::string text = "我喜欢学习中文。\n你好，我研究生命的起源。\n";
  EXPECT_EQ(vocabulary(text, 1),
            (Lines{"1\t你好\tnǐ hǎo\t-\thello", "1\t研究\tyán jiū\t4\tresearch",
                   "1\t生命\tshēng mìng\t3\tlife (as the characteristic of living beings)",
                   "1\t的\tde\t-\tof", "1\t起源\tqǐ yuán\t7-9\torigin"}));
  EXPECT_EQ(vocabulary(text, 3).size(), 4U);
  EXPECT_EQ(vocabulary(text, 7), (Lines{"1\t你好\tnǐ hǎo\t-\thello", "1\t的\tde\t-\tof"}));
  EXPECT_EQ(vocabulary(text, 0).size(), 9U);  // 我 twice
  const Lines json = vocabulary(text, 3, true);
  ASSERT_EQ(json.size(), 4U);
  EXPECT_EQ(Json::parse(json[1])["hsk"], 4);
  EXPECT_EQ(Json::parse(json[0])["hsk"], nullptr);
}

TEST_F(HskAnswers, ReadTextInJsonGivesEachWordsLevel) {
  data_.write_bytes("text.txt", "你好，我研究\n");
  ReaderOptions reader;
  reader.layout = ReaderLayout::json;
  WordSource words = source();
  EXPECT_EQ(read_texts({(data_.path() / "text.txt").string()}, reader, words, out_), kExitFound);
  ASSERT_EQ(out_.lines.size(), 1U);
  const Json line = Json::parse(out_.lines[0]);
  ASSERT_EQ(line["words"].size(), 4U);
  EXPECT_EQ(line["words"][0]["hsk"], nullptr);
  EXPECT_EQ(line["words"][1]["hsk"], nullptr);  // the comma
  EXPECT_EQ(line["words"][2]["hsk"], 1);
  EXPECT_EQ(line["words"][3]["hsk"], 4);
}

}  // namespace
}  // namespace ravelin

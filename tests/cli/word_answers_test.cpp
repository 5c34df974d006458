/*
 * Tests the command-line answers for Chinese text, pinyin, English and definition questions
 * against a fixture dictionary copied into a temporary data folder, recording what each answer
 * writes. Each test builds a WordSource over that folder and sets fields of AnswerOptions. It then
 * calls one answer function with the RecordedOutput and compares the exit status with the recorded
 * lines and messages. Lines hold the printed entries, while messages hold the not-found and
 * absent-file notes. Further suites check how classify_word routes a question, the entry_line and
 * more_line formats, and that append_json_string writes exactly what json_line writes.
 */
#include "cli/word_answers.h"
#include "recorded_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "cli/entry_format.h"
#include "support/data_folder.h"

namespace ravelin {
namespace {

// What an answer wrote, without a terminal.

using Lines = std::vector<std::string>;

// The fixture dictionary as the word file of a data folder.
class WordAnswers : public ::testing::Test {
 protected:
  // The fixture is read in binary mode so its line ends reach the data folder untranslated. gtest
  // builds a new fixture for every test, so a test that rewrites the word file affects no other.
  WordAnswers() {
    std::ifstream fixture(std::string(RAVELIN_WORD_FIXTURES) + "/words.txt", std::ios::binary);
    data_.write_bytes(kWordFile, std::string(std::istreambuf_iterator<char>(fixture), {}));
  }

  // A new source is made on each call, so a test that rewrites the word file, as the terminal test
  // does, calls this only after writing.
  WordSource source() const { return WordSource(DataFolders{{data_.path().string()}}); }

  testing::DataFolder data_;
  // Collects lines and messages across every answer call in a test; tests that ask twice clear the
  // lines in between.
  RecordedOutput out_;
  AnswerOptions options_;
};

TEST_F(WordAnswers, ChineseWordsListTheirEntries) {
  WordSource words = source();
  // An exact entry is written as the simplified headword, then the traditional form in parentheses
  // because it differs, then the tone-marked reading, then the definitions joined by "; ".
  EXPECT_EQ(answer_chinese(words, "中國", options_, out_), kExitFound);
  EXPECT_EQ(out_.lines, Lines{"中国 (中國)  Zhōng guó  China; Middle Kingdom"});
  EXPECT_TRUE(out_.messages.empty());
}

TEST_F(WordAnswers, TextThatIsNoEntryIsReadWordByWord) {
  WordSource words = source();
  // A text with no entry of its own is split into the fixture's words, each given its own entry
  // line in text order: seven characters give four lines here.
  EXPECT_EQ(answer_chinese(words, "我喜欢学习中文", options_, out_), kExitFound);
  EXPECT_EQ(out_.lines, (Lines{"我  wǒ  I; me; my", "喜欢 (喜歡)  xǐ huan  to like; to be fond of",
                               "学习 (學習)  xué xí  to learn; to study",
                               "中文  Zhōng wén  Chinese language"}));
}

// Among several questions a text's words each start with their own word, so a long text is not
// repeated on each of its lines.
TEST_F(WordAnswers, ATextsWordsAreLabelledWithThemselves) {
  WordSource words = source();
  // With labelled on, every line starts with the word it answers, then a tab.
  options_.labelled = true;
  EXPECT_EQ(answer_chinese(words, "我学习", options_, out_), kExitFound);
  EXPECT_EQ(out_.lines,
            (Lines{"我\t我  wǒ  I; me; my", "学习\t学习 (學習)  xué xí  to learn; to study"}));
  out_.lines.clear();
  // The long text is 7 characters × 3 UTF-8 bytes × 500 = 10500 bytes with 2000 word lines. If
  // every line carried the whole text as its label, the output would exceed 20 MB, far past the
  // 420000-byte bound checked below.
  std::string long_text;
  for (int i = 0; i < 500; ++i) long_text += "我喜欢学习中文";
  EXPECT_EQ(answer_chinese(words, long_text, options_, out_), kExitFound);
  std::size_t written = 0;
  for (const std::string& line : out_.lines) written += line.size();
  EXPECT_LT(written, 40 * long_text.size());
}

TEST_F(WordAnswers, TheLimitEndsWithHowManyMore) {
  WordSource words = source();
  // With a limit of 1, one entry line is written and the rest are only counted: here 1 is shown
  // and 2 are counted on the more line.
  options_.limit = 1;
  EXPECT_EQ(answer_definition(words, "hao", options_, out_), kExitFound);
  EXPECT_EQ(out_.lines, (Lines{"好  hǎo  good; well; proper; easy to; very",
                               "... 2 more (--limit 0 shows all)"}));
}

TEST_F(WordAnswers, TheEntryViewAddsTheWordsThatContainIt) {
  WordSource words = source();
  options_.labelled = true;
  // A single character asked as a definition lists its own entries first, then a "words with"
  // heading, then the longer words that contain it. Every line is labelled with the question.
  EXPECT_EQ(answer_definition(words, "好", options_, out_), kExitFound);
  EXPECT_EQ(out_.lines, (Lines{"好\t好  hǎo  good; well; proper; easy to; very",
                               "好\t好  hào  to be fond of; to have a tendency to",
                               "好\twords with 好:", "好\t你好  nǐ hǎo  hello; hi",
                               "好\t好吃  hǎo chī  tasty; delicious"}));
}

TEST_F(WordAnswers, PinyinWordsAndEnglishFindTheirEntries) {
  WordSource words = source();
  // answer_pinyin takes both the raw question, for its messages, and its parse. Only the first
  // line is compared, because further entries may follow.
  EXPECT_EQ(answer_pinyin(words, "xi'an", parse_pinyin("xi'an"), options_, out_), kExitFound);
  ASSERT_FALSE(out_.lines.empty());
  EXPECT_TRUE(out_.lines.front().starts_with("西安  Xī ān  Xi'an")) << out_.lines.front();
  out_.lines.clear();
  EXPECT_EQ(answer_english(words, "library", options_, out_), kExitFound);
  ASSERT_FALSE(out_.lines.empty());
  EXPECT_TRUE(out_.lines.front().starts_with("图书馆 (圖書館)")) << out_.lines.front();
}

// Each failure returns kExitNotFound, writes no line and adds exactly one message. For text that
// is not pinyin, the reason after the fixed prefix is not compared.
TEST_F(WordAnswers, NothingFoundIsAMessageAndStatusOne) {
  WordSource words = source();
  EXPECT_EQ(answer_pinyin(words, "nüren", parse_pinyin("nüren"), options_, out_), kExitNotFound);
  EXPECT_EQ(answer_english(words, "spaceship", options_, out_), kExitNotFound);
  EXPECT_EQ(answer_definition(words, "zhongguox", options_, out_), kExitNotFound);
  EXPECT_TRUE(out_.lines.empty());
  ASSERT_EQ(out_.messages.size(), 3U);
  EXPECT_EQ(out_.messages[0], "nothing found for nüren");
  EXPECT_EQ(out_.messages[1], "nothing found for spaceship");
  EXPECT_TRUE(out_.messages[2].starts_with("'zhongguox' is not pinyin: ")) << out_.messages[2];
}

TEST_F(WordAnswers, ColourMarksTheHeadwordAndTheReading) {
  WordSource words = source();
  options_.colored = true;
  EXPECT_EQ(answer_chinese(words, "中文", options_, out_), kExitFound);
  // The headword is wrapped in bold and the reading in cyan, each closed by a reset code; the
  // definitions stay plain.
  EXPECT_EQ(out_.lines, Lines{"\x1b[1m中文\x1b[0m  \x1b[36mZhōng wén\x1b[0m  Chinese language"});
}

TEST_F(WordAnswers, JsonIsOneObjectPerEntryOrPerText) {
  WordSource words = source();
  options_.json = true;
  options_.limit = 1;
  // In json mode with limit 1, the first English entry is one object per line, and the held-back
  // entries become a separate object.
  EXPECT_EQ(answer_english(words, "eat", options_, out_), kExitFound);
  EXPECT_EQ(answer_chinese(words, "研究生命，好", options_, out_), kExitFound);
  ASSERT_EQ(out_.lines.size(), 3U);
  const Json eat = Json::parse(out_.lines[0]);
  EXPECT_EQ(eat["word"], "eat");
  EXPECT_EQ(eat["simplified"], "吃");
  EXPECT_EQ(eat["traditional"], "吃");
  EXPECT_EQ(eat["pinyin"], "chi1");
  EXPECT_EQ(eat["pinyin_marked"], "chī");
  EXPECT_EQ(eat["definitions"],
            Json::array({"to eat", "to consume", "to eat at (a cafeteria etc)"}));
  EXPECT_EQ(eat["frequency"], 20000);
  // The more object carries only the question and the count withheld: 2, so the fixture holds
  // three entries for eat.
  EXPECT_EQ(Json::parse(out_.lines[1]), Json::parse(R"({"word":"eat","more":2})"));
  // A text is one object that names it once; its words keep all their entries, the one that
  // fits first and marked.
  const Json text = Json::parse(out_.lines[2]);
  // The text splits into 研究, 生命, the full-width comma and 好. The comma has no entry, so its pinyin
  // fields are null and its entry list is empty.
  EXPECT_EQ(text["word"], "研究生命，好");
  ASSERT_EQ(text["words"].size(), 4U);
  EXPECT_EQ(text["words"][0]["text"], "研究");
  EXPECT_EQ(text["words"][0]["pinyin"], "yan2 jiu1");
  EXPECT_EQ(text["words"][0]["entries"][0]["pinyin"], "yan2 jiu1");
  EXPECT_EQ(text["words"][0]["entries"][0]["chosen"], true);
  EXPECT_EQ(text["words"][1]["text"], "生命");
  EXPECT_EQ(text["words"][2], Json::parse(R"({"text":"，","pinyin":null,"pinyin_marked":null,
                                              "entries":[]})"));
  // 好 keeps both entries despite limit 1, so the limit does not cut a text's words. The unchosen
  // entry has no chosen key at all rather than false.
  ASSERT_EQ(text["words"][3]["entries"].size(), 2U);
  EXPECT_FALSE(text["words"][3]["entries"][1].contains("chosen"));
}

// On a terminal the data's control characters are shown, not obeyed; the colours still work.
TEST_F(WordAnswers, DataIsMadePrintableOnATerminal) {
  // Replaces the word file with a single entry whose definition holds an escape byte. The slash
  // splits the definition into two, shown as "; ".
  data_.write_bytes(kWordFile, "坏\t壞\thuai4\t5\tbad\x1b[2J/evil\n");
  WordSource words = source();
  options_.on_terminal = true;
  options_.colored = true;
  // On a terminal, the data's escape byte is shown as ^[ while the formatter's own colour codes
  // stay intact.
  EXPECT_EQ(answer_chinese(words, "坏", options_, out_), kExitFound);
  EXPECT_EQ(out_.lines, Lines{"\x1b[1m坏 (壞)\x1b[0m  \x1b[36mhuài\x1b[0m  bad^[[2J; evil"});
  out_.lines.clear();
  options_.on_terminal = false;
  // Off a terminal, the same data byte is written unchanged.
  EXPECT_EQ(answer_chinese(words, "坏", options_, out_), kExitFound);
  EXPECT_EQ(out_.lines, Lines{"\x1b[1m坏 (壞)\x1b[0m  \x1b[36mhuài\x1b[0m  bad\x1b[2J; evil"});
}

TEST_F(WordAnswers, AMissingWordFileIsTrouble) {
  // A folder that does not exist gives kExitTrouble and a missing_file report naming the word
  // file, with no line written.
  WordSource nowhere(DataFolders{{(data_.path() / "empty").string()}});
  EXPECT_EQ(answer_chinese(nowhere, "中国", options_, out_), kExitTrouble);
  EXPECT_EQ(out_.messages, Lines{"missing cedict-words.txt"});
  EXPECT_TRUE(out_.lines.empty());
}

// One routing case: a question and the WordKind that classify_word must return for it.
struct Classification {
  const char* word;
  WordKind kind;
};

// Makes gtest name each parameterised case by its question.
void PrintTo(const Classification& classification, std::ostream* out) {
  *out << classification.word;
}

class WordKinds : public ::testing::TestWithParam<Classification> {};

TEST_P(WordKinds, SendEachWordToItsAnswer) {
  EXPECT_EQ(classify_word(GetParam().word).kind, GetParam().kind);
}

// Single syllables in any case, a lone character, "qqq" and a word with an invalid UTF-8 byte go
// to character lookup. Multi-syllable pinyin in apostrophe, numbered, marked or spaced spelling
// goes to pinyin. Text holding Chinese, even mixed with Latin letters, goes to chinese, and the
// rest is not_pinyin.
INSTANTIATE_TEST_SUITE_P(Cases, WordKinds,
                         ::testing::Values(Classification{"ba", WordKind::character_lookup},
                                           Classification{"Ba", WordKind::character_lookup},
                                           Classification{"lǜ", WordKind::character_lookup},
                                           Classification{"xian", WordKind::character_lookup},
                                           Classification{"好", WordKind::character_lookup},
                                           Classification{"qqq", WordKind::character_lookup},
                                           Classification{"b\xFF", WordKind::character_lookup},
                                           Classification{"xi'an", WordKind::pinyin},
                                           Classification{"zhongguo", WordKind::pinyin},
                                           Classification{"zhong1guo2", WordKind::pinyin},
                                           Classification{"zhōngguó", WordKind::pinyin},
                                           Classification{"zhong guo", WordKind::pinyin},
                                           Classification{"中国", WordKind::chinese},
                                           Classification{"我喜欢学习中文", WordKind::chinese},
                                           Classification{"中文abc", WordKind::chinese},
                                           Classification{"zhongguox", WordKind::not_pinyin},
                                           Classification{"hello world", WordKind::not_pinyin}));

TEST(EntryFormat, WritesTheTraditionalFormOnlyWhereItDiffers) {
  const WordEntry same{"中文", "中文", "Zhong1 wen2", 9, "Chinese language/Chinese"};
  const WordEntry differs{"绿", "綠", "lv4", 3, "green"};
  // Numbered tones become marks ("Zhong1 wen2" to "Zhōng wén", "lv4" to "lǜ"), and the
  // parenthesised traditional form is left out when both forms match.
  EXPECT_EQ(entry_line(same, false), "中文  Zhōng wén  Chinese language; Chinese");
  EXPECT_EQ(entry_line(differs, false), "绿 (綠)  lǜ  green");
  EXPECT_EQ(more_line(35), "... 35 more (--limit 0 shows all)");
}

// A string written a piece at a time reads exactly as in a JSON value written whole: the plain
// ones copied, the ones that need escapes or replacements as json_line gives them.
TEST(JsonString, SameAsInAWholeValue) {
  // Covers empty text, quotes, backslashes, control bytes, DEL, invalid and cut UTF-8, a
  // surrogate, an overlong form, a four-byte character and other non-ASCII text, so that every
  // escape and replacement path is compared.
  const std::vector<std::string> texts = {"",
                                          "ni3 hao3",
                                          "学习",
                                          "a \"quoted\" word",
                                          "back\\slash",
                                          "tab\there",
                                          "\x01\x1f",
                                          "del \x7f",
                                          "not utf-8 \xff",
                                          "cut \xe4\xb8",
                                          "surrogate \xed\xa0\x80",
                                          "overlong \xc0\xaf",
                                          "emoji \xf0\x9f\x98\x80",
                                          "xǐ huan",
                                          "“引号”"};
  for (const bool ascii : {false, true}) {
    for (const std::string& text : texts) {
      // The brackets make the piece comparable with the one-element array that json_line writes,
      // for both values of ascii.
      std::string written = "[";
      append_json_string(written, text, ascii);
      written += ']';
      EXPECT_EQ(written, json_line(Json::array({text}), ascii)) << text << (ascii ? " ascii" : "");
    }
  }
}

}  // namespace
}  // namespace ravelin

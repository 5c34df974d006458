#include "cli/character_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/data_files.h"
#include "recorded_output.h"
#include "support/data_folder.h"

namespace ravelin {
namespace {

using Lines = std::vector<std::string>;

// 发 with a word dictionary that gives some words an entry per traditional form.
class CharacterInfo : public ::testing::Test {
 protected:
  CharacterInfo() {
    data_.write_gbk(kTonelessFile, "fa 发 /\n");
    data_.write_gbk(kToneFile, "fa1 fa4 发 /\n");
    data_.write_bytes(kGlossFile, "发\tissue, send out; hair\n");
    data_.write_bytes(kInfoFile, "发\t29:又\t5\t\t發 髮\n");
    data_.write_bytes(kWordFile,
                      "发现\t發現\tfa1 xian4\t900\tto discover\n"
                      "发布\t發佈\tfa1 bu4\t800\tvariant of 發布|发布[fa1 bu4]\n"
                      "发布\t發布\tfa1 bu4\t800\tto release; to issue\n"
                      "头发\t頭髮\ttou2 fa5\t700\thair (on the head)\n"
                      "头发\t頭發\ttou2 fa1\t700\tto set off first\n"
                      "发表\t發表\tfa1 biao3\t600\tto publish\n"
                      "发表\t發錶\tfa1 biao3\t600\told variant of 發表|发表[fa1 biao3]\n"
                      "出发\t出發\tchu1 fa1\t500\tto set off\n");
  }

  Lines words(std::size_t limit) {
    WordSource source(DataFolders{{data_.path().string()}});
    AnswerOptions options;
    options.limit = limit;
    out_.lines.clear();
    EXPECT_EQ(answer_character_info(source, "发", options, out_), kExitFound);
    const auto start = std::find(out_.lines.begin(), out_.lines.end(), "words:");
    return start == out_.lines.end() ? Lines{} : Lines(start + 1, out_.lines.end());
  }

  testing::DataFolder data_;
  RecordedOutput out_;
};

// A word is listed once, whatever its traditional forms, with the entry that says what it
// means; the same characters read another way are another word.
TEST_F(CharacterInfo, ListsEachWordOnce) {
  EXPECT_EQ(
      words(0),
      (Lines{"发现 (發現)  fā xiàn  to discover", "发布 (發布)  fā bù  to release; to issue",
             "头发 (頭髮)  tóu fa  hair (on the head)", "头发 (頭發)  tóu fā  to set off first",
             "发表 (發表)  fā biǎo  to publish", "出发 (出發)  chū fā  to set off"}));
  EXPECT_TRUE(out_.messages.empty());
}

// The limit counts the words once too, and so does the number of those left out.
TEST_F(CharacterInfo, TheLimitCountsEachWordOnce) {
  EXPECT_EQ(words(2),
            (Lines{"发现 (發現)  fā xiàn  to discover", "发布 (發布)  fā bù  to release; to issue",
                   "... 4 more (--limit 0 shows all)"}));
  EXPECT_EQ(words(6).size(), 6U);
}

// A text's characters are answered once each, in its order, and whatever is not a Chinese
// character is named once; the words of each are those it has alone.
TEST_F(CharacterInfo, ATextAnswersEachCharacterOnce) {
  data_.write_gbk(kTonelessFile, "fa 发 /\nchu 出 /\n");
  data_.write_gbk(kToneFile, "fa1 fa4 发 /\nchu1 出 /\n");
  WordSource source(DataFolders{{data_.path().string()}});
  const AnswerOptions options;
  EXPECT_EQ(answer_character_info(source, "发x出发出x", options, out_), kExitNotFound);
  EXPECT_EQ(std::count(out_.lines.begin(), out_.lines.end(), "words:"), 2);
  EXPECT_EQ(out_.lines.front().rfind("发  ", 0), 0U) << out_.lines.front();
  const auto chu = std::find(out_.lines.begin(), out_.lines.end(), "");
  ASSERT_NE(chu, out_.lines.end());
  EXPECT_EQ((chu + 2)->rfind("出  ", 0), 0U) << *(chu + 2);
  EXPECT_EQ(out_.lines.back(), "出发 (出發)  chū fā  to set off");
  EXPECT_EQ(out_.messages, Lines{"'x' is not a Chinese character"});
}

}  // namespace
}  // namespace ravelin

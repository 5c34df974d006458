// The prompt's pieces without a terminal: the line splitter, what Tab offers, the history file
// shared by two sessions, and how tall an answer is.
#include "cli/prompt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/prompt_completion.h"
#include "cli/prompt_editor.h"
#include "cli/prompt_history.h"
#include "cli/prompt_words.h"
#include "dictionary/word_fixture.h"

namespace ravelin {
namespace {

// One split_line case; `fails` means a non-empty error, and the expected words are then empty.
struct SplitCase {
  std::string line;
  std::vector<std::string> words;
  bool fails = false;
};

TEST(PromptWords, Split) {
  // Traces: adjacent plain and quoted parts join into one word, so ab"c d"e gives "abc de". Inside
  // double quotes a backslash escapes a quote or a backslash, but \n stays the two characters
  // backslash and n. "" gives an empty word. A quote left open fails, including one whose closing
  // quote is escaped.
  const std::vector<SplitCase> cases = {
      {"zhong guo", {"zhong", "guo"}},
      {"  -e\tice  cream ", {"-e", "ice", "cream"}},
      {"\"zhong guo\"", {"zhong guo"}},
      {"'zhong guo' x", {"zhong guo", "x"}},
      {"xi'an don't", {"xi'an", "don't"}},  // an apostrophe inside a word is a letter
      {"a\\ b", {"a b"}},
      {"\"say \\\"hi\\\" \\\\ \\n\"", {"say \"hi\" \\ \\n"}},
      {"ab\"c d\"e", {"abc de"}},
      {"\"\" x", {"", "x"}},
      {"中国\u3000人", {"中国", "人"}},  // the ideographic space separates too
      {"   ", {}},
      {"\"open", {}, true},
      {"'open", {}, true},
      {"x \"a\\\"", {}, true},
  };
  // The line is streamed with each failure so the case can be found.
  for (const SplitCase& split : cases) {
    const LineWords result = split_line(split.line);
    EXPECT_EQ(result.words, split.words) << split.line;
    EXPECT_EQ(!result.error.empty(), split.fails) << split.line;
  }
}

// Two readings of one spelling, a word spelt exactly, English in several entries.
const std::string kWords =
    "# test words\n"
    "中\t中\tzhong1\t50000\twithin/among/in/middle/center\n"
    "种过\t種過\tzhong4 guo4\t5\tto have planted\n"
    "中国\t中國\tZhong1 guo2\t30000\tChina/Middle Kingdom\n"
    "中共\t中共\tZhong1 gong4\t8000\tChinese Communist Party\n"
    "绿\t綠\tlu:4\t3000\tgreen\n"
    "图书馆\t圖書館\ttu2 shu1 guan3\t2200\tlibrary (CL:家[jia1])\n"
    "库\t庫\tku4\t900\twarehouse/library (computing)\n"
    "图书馆员\t圖書館員\ttu2 shu1 guan3 yuan2\t10\tlibrarian\n";

// completions_ keeps the address of dictionary_; dictionary_ is declared first, so it is built
// before completions_ and destroyed after it.
class PromptCompletion : public ::testing::Test {
 protected:
  PromptCompletion()
      : dictionary_(scratch_file("completion.txt", kWords)), completions_(&dictionary_) {}
  WordDictionary dictionary_;
  Completions completions_;
};

TEST_F(PromptCompletion, PinyinMostFrequentFirst) {
  using Words = std::vector<std::string>;
  // Ranked by the frequency column: 中国 30000, 中共 8000, 种过 5.
  EXPECT_EQ(completions_.pinyin("zhongg", 10), (Words{"中国", "中共", "种过"}));
  // The word spelt exactly comes before longer ones.
  EXPECT_EQ(completions_.pinyin("zhong", 10), (Words{"中", "中国", "中共", "种过"}));
  // The count cuts after ranking, so the two most frequent words stay.
  EXPECT_EQ(completions_.pinyin("zhongg", 2), (Words{"中国", "中共"}));
  // Tone marks, tone digits, capitals and an apostrophe are all ignored when matching the typed
  // pinyin.
  for (const char* typed : {"Zhōngg", "zhong1g", "ZHONG'G"}) {
    EXPECT_EQ(completions_.pinyin(typed, 1), Words{"中国"}) << typed;
  }
  // All four ways of writing ü reach the lu:4 entry.
  for (const char* typed : {"lü", "lv", "lu:", "lǜ"}) {
    EXPECT_EQ(completions_.pinyin(typed, 5), Words{"绿"}) << typed;
  }
  EXPECT_TRUE(completions_.pinyin("qq", 5).empty());
  // Characters typed are not pinyin, so they get no completion.
  EXPECT_TRUE(completions_.pinyin("中", 5).empty());
}

TEST_F(PromptCompletion, EnglishWordsOfTheDefinitions) {
  using Words = std::vector<std::string>;
  // library is in entries far more frequent than librarian's; "jia" is pinyin in brackets.
  EXPECT_EQ(completions_.english("libr", 10), (Words{"library", "librarian"}));
  // The typed capital is kept in the completion, giving "Library" rather than "library".
  EXPECT_EQ(completions_.english("Libr", 1), Words{"Library"});
  EXPECT_TRUE(completions_.english("jia", 10).empty());
}

// `start` is the byte offset in the line where the completed word begins; for "--english ware" it
// is 10, just after the option and its space.
TEST_F(PromptCompletion, WhatTheLineAsks) {
  using Words = std::vector<std::string>;
  struct Case {
    std::string line;
    std::size_t start;
    Words choices;
  };
  const std::vector<Case> cases = {
      {"zhongg", 0, {"中国", "中共", "种过"}},
      {"-d zhongg", 3, {"中国", "中共", "种过"}},
      {"-e librari", 3, {"librarian"}},
      {"--english ware", 10, {"warehouse"}},
      {"-e -- x -- zhongg", 11, {}},  // English after -e, whatever else it looks like
      {"-- -e zhongg", 6, {"中国", "中共", "种过"}},
      {"--def", 0, {"--define"}},
      {"zhongguo --no-p", 9, {"--no-pager"}},
      {":q", 0, {":quit", ":q"}},
      {"zhongguo ", 9, {}},
      {"中国", 0, {}},
  };
  for (const Case& wanted : cases) {
    const Completion completion = completions_.complete(wanted.line, 10);
    EXPECT_EQ(completion.choices, wanted.choices) << wanted.line;
    // When there are no choices, the start position is not checked.
    if (!wanted.choices.empty()) {
      EXPECT_EQ(completion.start, wanted.start) << wanted.line;
    }
  }
}

TEST(PromptCompletionWithoutWords, OnlyOptions) {
  // With no dictionary only options complete; a word gets no choices.
  Completions completions(nullptr);
  EXPECT_TRUE(completions.complete("zhongg", 10).choices.empty());
  EXPECT_EQ(completions.complete("--js", 10).choices, std::vector<std::string>{"--json"});
}

TEST(PromptEditor, ChoiceColumns) {
  // Cell width is the widest choice, two wide characters taking four columns, plus two spaces: 6.
  // A line of 20 then holds 3 cells, so five choices fill two lines down the columns.
  const std::vector<std::string> choices = {"中国", "中共", "种过", "a", "bb"};
  // Cells six columns wide, three to a line of 20, down the columns.
  EXPECT_EQ(choice_columns(choices, 20, 10),
            "中国  种过  bb\n"
            "中共  a\n");
  // One line left for the choices: what does not fit is counted.
  EXPECT_EQ(choice_columns(choices, 6, 2), "中国\n... 4 more\n");
}

class PromptHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart, and the removal clears anything left
    // by an earlier run, so the state folders do not exist yet.
    folder_ = ::testing::TempDir() + "ravelin_history_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    path_ = folder_ + "/state/ravelin/prompt_history";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // The whole history file as text, or empty when it cannot be opened.
  std::string file() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string folder_;
  std::string path_;
};

TEST_F(PromptHistory, Path) {
  // The state folder is used only when it is absolute and non-empty; otherwise the home folder's
  // .local/state is used. "off" turns history off even with a state folder, and with neither
  // folder the path is empty.
  EXPECT_EQ(history_path(nullptr, "/s", "/h"), "/s/ravelin/prompt_history");
  EXPECT_EQ(history_path(nullptr, nullptr, "/h"), "/h/.local/state/ravelin/prompt_history");
  EXPECT_EQ(history_path(nullptr, "relative", "/h"), "/h/.local/state/ravelin/prompt_history");
  EXPECT_EQ(history_path("on", "", "/h"), "/h/.local/state/ravelin/prompt_history");
  EXPECT_EQ(history_path("off", "/s", "/h"), "");
  EXPECT_EQ(history_path(nullptr, nullptr, nullptr), "");
}

TEST_F(PromptHistory, FolderMadeOnFirstUse) {
  EXPECT_TRUE(load_history(path_).empty());
  ASSERT_TRUE(append_history(path_, "zhongguo"));
  EXPECT_EQ(file(), "zhongguo\n");
  struct stat folder {};
  ASSERT_EQ(stat((folder_ + "/state/ravelin").c_str(), &folder), 0);
  // Folders made for the history are private to the user.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  // An empty path fails, and an entry with a newline is refused, leaving the file unchanged.
  EXPECT_FALSE(append_history("", "zhongguo"));
  EXPECT_FALSE(append_history(path_, "two\nlines"));
  EXPECT_EQ(file(), "zhongguo\n");
}

// Two sessions write in turn: each line lands once, in the order entered, and the newest `most`
// stay, whichever session trims.
TEST_F(PromptHistory, TwoSessionsMerge) {
  // With a limit of 4, after six appends from two sessions the file keeps a2 b2 a3 b3. Loading 2
  // gives the newest two, oldest first, and no .new file is left behind.
  ASSERT_TRUE(append_history(path_, "a1", 4));
  const std::vector<std::string> second_start = load_history(path_, 4);
  ASSERT_TRUE(append_history(path_, "b1", 4));
  ASSERT_TRUE(append_history(path_, "a2", 4));
  ASSERT_TRUE(append_history(path_, "b2", 4));
  EXPECT_EQ(second_start, std::vector<std::string>{"a1"});
  EXPECT_EQ(file(), "a1\nb1\na2\nb2\n");
  ASSERT_TRUE(append_history(path_, "a3", 4));
  ASSERT_TRUE(append_history(path_, "b3", 4));
  EXPECT_EQ(file(), "a2\nb2\na3\nb3\n");
  EXPECT_EQ(load_history(path_, 2), (std::vector<std::string>{"a3", "b3"}));
  EXPECT_FALSE(std::filesystem::exists(path_ + ".new"));
}

TEST_F(PromptHistory, CutLineMended) {
  ASSERT_TRUE(append_history(path_, "first"));
  std::ofstream(path_, std::ios::app) << "cut";  // a write that stopped short
  // The unterminated "cut" gets its newline before the next entry, so it stays a line of its own
  // instead of joining "next".
  ASSERT_TRUE(append_history(path_, "next"));
  EXPECT_EQ(file(), "first\ncut\nnext\n");
}

TEST(PromptRows, Taken) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::size_t rows;
  };
  // Wide characters take two columns and escape sequences none: 中国 (4), two spaces and China (5)
  // fit 11 columns exactly. Six wide characters need 12, and the sixth moves whole to a second
  // row. A tab reaches column 8, so x starts a second row.
  const std::vector<Case> cases = {
      {"", 80, 0},
      {"abc\n", 80, 1},
      {"abc", 80, 1},
      {"\n\n", 80, 2},
      {std::string(80, 'a') + "\n", 80, 1},
      {std::string(81, 'a') + "\n", 80, 2},
      {"中国中国中\n", 10, 1},
      {"中国中国中国\n", 11, 2},  // a wide character never splits
      {"\x1b[1m中国\x1b[0m  China\n", 11, 1},
      {"\tx\n", 8, 2},
  };
  for (const Case& wanted : cases) {
    EXPECT_EQ(rows_taken(wanted.text, wanted.columns), wanted.rows) << wanted.text;
  }
}

}  // namespace
}  // namespace ravelin

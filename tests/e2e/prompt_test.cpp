// `ravelin --prompt` in a pseudo-terminal: libedit's editing over Chinese text, the history kept
// between sessions, Tab completion, Ctrl-C, the terminal as it was after leaving, the pager; and
// behind pipes, where lines are read plainly and answered as the command line answers them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_runner.h"

namespace ravelin::testing {
namespace {

const std::string kDataDir = std::string("RAVELIN_DATA_DIR=") + RAVELIN_SOURCE_DATA;

// A state folder of the test's own, so that no history of the machine is read or written.
class PromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/ravelin-prompt-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    state_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(state_); }

  std::vector<std::string> settings(std::vector<std::string> more = {}) const {
    std::vector<std::string> all = std::move(more);
    // A setting given replaces the test's own of the same name.
    for (const std::string& own :
         {kDataDir, std::string("LC_ALL=C.UTF-8"), std::string("RAVELIN_ENCODING=utf-8"),
          "XDG_STATE_HOME=" + state_, "RAVELIN_DB=" + state_ + "/learning.sqlite3",
          std::string("NO_COLOR=1")}) {
      const std::string name = own.substr(0, own.find('=') + 1);
      if (std::none_of(all.begin(), all.end(),
                       [&name](const std::string& given) { return given.starts_with(name); })) {
        all.push_back(own);
      }
    }
    return all;
  }
  std::string history_file() const { return state_ + "/ravelin/prompt_history"; }
  std::string history() const {
    std::ifstream file(history_file());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::string state_;
};

// The prompt is shown and libedit reads keys one by one. It writes the prompt before it puts the
// terminal in its own mode, and keys typed before that would be a line typed ahead, read whole by
// the terminal.
bool at_prompt(TerminalProgram& program) {
  if (!program.wait_for("ravelin> ")) return false;
  for (int tries = 0; tries < 1000 && program.terminal_is_cooked(); ++tries) usleep(5000);
  return !program.terminal_is_cooked();
}

bool exited_well(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PromptTest, Query) {
  TerminalProgram program(settings(), {"--prompt"});
  ASSERT_TRUE(at_prompt(program));
  program.type("zhongguo\r");
  ASSERT_TRUE(program.wait_for("中国 (中國)  Zhōng guó  China\r\nravelin> ")) << program.output();
  program.type(":quit\r");
  EXPECT_TRUE(exited_well(program.wait_for_exit()));
}

TEST_F(PromptTest, LeftArrowInsideChinese) {
  TerminalProgram program(settings(), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  // 中人, back over 人 (two columns), 国 typed between: 中国人.
  program.type("中人");
  program.type("\x1b[D");
  program.type("国\r");
  ASSERT_TRUE(program.wait_for("中国人 (中國人)  Zhōng guó rén  Chinese person"))
      << program.output();
}

// The same on a GBK terminal, where the locale says GBK: made for the test with localedef
// (skipped where the system cannot make it). 中 人 国 are D6D0 C8CB B9FA in code page 936.
TEST_F(PromptTest, LeftArrowInsideChineseOnGbk) {
  const std::string locales = state_ + "/locales";
  const std::string make = "localedef -i zh_CN -f GBK " + locales + "/zh_CN.GBK >/dev/null 2>&1";
  if (std::system(("mkdir -p " + locales + " && " + make).c_str()) != 0) {
    GTEST_SKIP() << "localedef cannot make zh_CN.GBK here";
  }
  TerminalProgram program(
      settings({"LC_ALL=zh_CN.GBK", "LOCPATH=" + locales, "RAVELIN_ENCODING=gbk"}), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("\xD6\xD0\xC8\xCB");
  program.type("\x1b[D");
  program.type("\xB9\xFA\r");
  ASSERT_TRUE(program.wait_for("\xD6\xD0\xB9\xFA\xC8\xCB (\xD6\xD0\x87\xF8\xC8\xCB)"))
      << program.output();
}

TEST_F(PromptTest, UpRecallsThePreviousLine) {
  TerminalProgram program(settings(), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("-e library --limit 1\r");
  ASSERT_TRUE(program.wait_for("图书馆 (圖書館)")) << program.output();
  ASSERT_TRUE(at_prompt(program));
  program.type("\x1b[A");
  ASSERT_TRUE(program.wait_for("-e library --limit 1")) << program.output();
  program.type("\r");
  ASSERT_TRUE(program.wait_for("图书馆 (圖書館)")) << program.output();
}

TEST_F(PromptTest, HistoryKeptForTheNextSession) {
  {
    TerminalProgram program(settings(), {"-p"});
    ASSERT_TRUE(at_prompt(program));
    program.type("zhongguo\r");
    ASSERT_TRUE(program.wait_for("China"));
    ASSERT_TRUE(at_prompt(program));
    program.type("\x04");  // Ctrl-D on the empty line
    ASSERT_TRUE(exited_well(program.wait_for_exit()));
  }
  EXPECT_EQ(history(), "zhongguo\n");
  TerminalProgram again(settings(), {"-p"});
  ASSERT_TRUE(at_prompt(again));
  again.type("\x1b[A\r");
  ASSERT_TRUE(again.wait_for("China")) << again.output();
  again.type(":q\r");
  ASSERT_TRUE(exited_well(again.wait_for_exit()));
  EXPECT_EQ(history(), "zhongguo\nzhongguo\n:q\n");
}

TEST_F(PromptTest, TwoSessionsAtOnceKeepBothLines) {
  TerminalProgram first(settings(), {"-p"});
  TerminalProgram second(settings(), {"-p"});
  ASSERT_TRUE(at_prompt(first));
  ASSERT_TRUE(at_prompt(second));
  first.type("hao\r");
  ASSERT_TRUE(first.wait_for("好"));
  second.type("ba\r");
  ASSERT_TRUE(second.wait_for("把"));
  first.type("xuexi\r");
  ASSERT_TRUE(first.wait_for("to learn"));
  ASSERT_TRUE(at_prompt(first));
  ASSERT_TRUE(at_prompt(second));
  first.type("\x04");
  second.type("\x04");
  ASSERT_TRUE(exited_well(first.wait_for_exit()));
  ASSERT_TRUE(exited_well(second.wait_for_exit()));
  EXPECT_EQ(history(), "hao\nba\nxuexi\n");
}

TEST_F(PromptTest, NoHistoryWrittenWhenOff) {
  TerminalProgram program(settings({"RAVELIN_HISTORY=off"}), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("zhongguo\r");
  ASSERT_TRUE(program.wait_for("China"));
  program.type("\x1b[A\r");  // the session's own lines are still there
  ASSERT_TRUE(program.wait_for("China"));
  program.type(":q\r");
  ASSERT_TRUE(exited_well(program.wait_for_exit()));
  EXPECT_FALSE(std::filesystem::exists(state_ + "/ravelin"));
}

TEST_F(PromptTest, HistoryThatCannotBeWrittenIsNamedOnce) {
  std::ofstream(state_ + "/ravelin") << "a file where the folder should be";
  TerminalProgram program(settings(), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("zhongguo\r");
  ASSERT_TRUE(program.wait_for("ravelin: cannot write the history file " + history_file()));
  ASSERT_TRUE(program.wait_for("China"));
  ASSERT_TRUE(at_prompt(program));
  program.type("hao\r");
  ASSERT_TRUE(program.wait_for("好"));
  ASSERT_TRUE(at_prompt(program));
  program.type(":q\r");
  ASSERT_TRUE(exited_well(program.wait_for_exit()));
  EXPECT_EQ(program.output().find("cannot write"), program.output().rfind("cannot write"));
}

TEST_F(PromptTest, TabCompletesPinyin) {
  TerminalProgram program(settings(), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("zhongg\t");
  program.type("\t");
  // The second Tab lists the words, the most frequent first (down the first column).
  ASSERT_TRUE(program.wait_for("中国 ")) << program.output();
  ASSERT_TRUE(program.wait_for("中国共产党")) << program.output();
  ASSERT_TRUE(program.wait_for("ravelin> zhongg"));
  program.type("\t\r");  // the third puts the first in place
  ASSERT_TRUE(program.wait_for("中国 (中國)  Zhōng guó  China")) << program.output();
}

TEST_F(PromptTest, TabCompletesEnglishAfterE) {
  TerminalProgram program(settings(), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("-e librar\t\t");
  ASSERT_TRUE(program.wait_for("library")) << program.output();
  ASSERT_TRUE(program.wait_for("librarian")) << program.output();
  ASSERT_TRUE(program.wait_for("ravelin> -e librar"));
  program.type("\t --limit 1\r");  // the first choice put in place
  ASSERT_TRUE(program.wait_for("图书馆 (圖書館)")) << program.output();
}

TEST_F(PromptTest, CtrlCClearsTheLine) {
  TerminalProgram program(settings(), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("zhong");
  ASSERT_TRUE(program.wait_for("zhong"));
  program.type("\x03");
  // Seldom, on a loaded machine, the first Ctrl-C reaches libedit before its read has begun and
  // is lost (a known limit, README "The prompt"); a second one then clears the line.
  if (!program.wait_for("^C\r\n", 3000)) {
    program.type("\x03");
    ASSERT_TRUE(program.wait_for("^C\r\n")) << program.output();
  }
  ASSERT_TRUE(at_prompt(program));
  program.type("hao\r");  // looked up alone, not as zhonghao
  ASSERT_TRUE(program.wait_for("\r\n好 号 毫")) << program.output();
  program.type(":q\r");
  EXPECT_TRUE(exited_well(program.wait_for_exit()));
}

// The terminal's settings as a program that never touches them leaves them.
std::string untouched_settings() {
  TerminalProgram program({}, {"--version"});
  program.wait_for_exit();
  return program.stty();
}

TEST_F(PromptTest, CtrlDLeavesTheTerminalAsItWas) {
  const std::string before = untouched_settings();
  ASSERT_NE(before.find("echo"), std::string::npos);
  TerminalProgram program(settings(), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("ha");
  ASSERT_TRUE(program.wait_for("ha"));
  program.type("\x15\x04");  // Ctrl-U empties the line, Ctrl-D then ends
  ASSERT_TRUE(exited_well(program.wait_for_exit())) << program.output();
  EXPECT_EQ(program.stty(), before);
}

TEST_F(PromptTest, SignalsLeaveTheTerminalAsItWas) {
  const std::string before = untouched_settings();
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    TerminalProgram program(settings(), {"-p"});
    ASSERT_TRUE(at_prompt(program));
    program.type("zhong");
    ASSERT_TRUE(program.wait_for("zhong"));
    program.send_signal(signal_number);
    const int status = program.wait_for_exit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(program.stty(), before) << signal_number;
  }
}

TEST_F(PromptTest, CtrlZSuspendsAndFgGoesOn) {
  TerminalProgram program(settings(), Output::terminal_under_a_shell, {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("zhong");
  ASSERT_TRUE(program.wait_for("zhong"));
  program.type("\x1a");
  ASSERT_TRUE(program.wait_for(kStoppedLine)) << program.output();
  EXPECT_TRUE(program.terminal_is_cooked());
  program.type("fg\n");
  for (int tries = 0; tries < 1000 && program.terminal_is_cooked(); ++tries) usleep(5000);
  program.type("guo\r");  // the line typed before goes on
  ASSERT_TRUE(program.wait_for("China")) << program.output();
  ASSERT_TRUE(at_prompt(program));
  program.type("\x04");
  EXPECT_EQ(program.wait_for_exit(), 0);
}

TEST_F(PromptTest, ResizeRedrawsTheLine) {
  TerminalProgram program(settings(), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("zhongguo");
  ASSERT_TRUE(program.wait_for("zhongguo"));
  program.resize(30, 40);
  program.type("\r");
  ASSERT_TRUE(program.wait_for("China")) << program.output();
  program.type(":q\r");
  EXPECT_TRUE(exited_well(program.wait_for_exit()));
}

TEST_F(PromptTest, TallAnswerGoesThroughThePager) {
  TerminalProgram program(settings({"PAGER=sed s/^/paged:/"}), {"-p"});
  ASSERT_TRUE(at_prompt(program));
  program.type("-e the --limit 40\r");
  ASSERT_TRUE(program.wait_for("paged:")) << program.output();
  ASSERT_TRUE(at_prompt(program));
  program.type("zhongguo\r");  // a short one is written straight
  ASSERT_TRUE(program.wait_for("\r\n中国 (中國)")) << program.output();
  ASSERT_TRUE(at_prompt(program)) << program.output();
  program.type("-e the --limit 40 --no-pager\r");
  ASSERT_TRUE(at_prompt(program)) << program.output();
  program.type(":q\r");
  ASSERT_TRUE(exited_well(program.wait_for_exit()));
  const std::string output = program.output();
  const std::size_t last_query = output.rfind("--no-pager");
  EXPECT_EQ(output.find("paged:", last_query), std::string::npos);
}

// Lines from a pipe get the answers that the same words get as arguments, and the prompt's own
// messages; nothing is written to the history.
TEST_F(PromptTest, PipedSessionAnswersAsTheCommandLine) {
  const PipeRun piped = run_with_arguments(
      {"--prompt"}, "zhongguo\n\n-d 好 --limit 2\n\"xi'an\" 中国\n:bogus\n", settings());
  ASSERT_TRUE(exited_well(piped.status)) << piped.errors;
  std::string expected;
  for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
           {"zhongguo"}, {"-d", "好", "--limit", "2"}, {"xi'an", "中国"}}) {
    expected += run_with_arguments(line, "", settings()).output;
  }
  EXPECT_EQ(piped.output, expected);
  EXPECT_EQ(piped.errors, "ravelin: unknown command :bogus (:help lists the commands)\n");
  EXPECT_FALSE(std::filesystem::exists(history_file()));
}

// On a GBK terminal the lines come in code page 936 and the answers go out in it, as for
// arguments: 中国 is D6 D0 B9 FA.
TEST_F(PromptTest, PipedGbkSession) {
  const std::vector<std::string> gbk = settings({"RAVELIN_ENCODING=gbk"});
  const PipeRun piped = run_with_arguments({"-p"}, "\xD6\xD0\xB9\xFA\r\nhao\n", gbk);
  ASSERT_TRUE(exited_well(piped.status)) << piped.errors;
  const std::string expected = run_with_arguments({"\xD6\xD0\xB9\xFA"}, "", gbk).output +
                               run_with_arguments({"hao"}, "", gbk).output;
  EXPECT_EQ(piped.output, expected);
  EXPECT_NE(piped.output.find("\xD6\xD0\xB9\xFA"), std::string::npos);
}

// :save saves the word named, or alone the first word of the last answer; with nothing looked
// up yet it says what to do.
TEST_F(PromptTest, SaveKeepsTheWordForReview) {
  const PipeRun piped =
      run_with_arguments({"-p"}, ":save\nzhongguo\n:save\n:save 好\n", settings());
  ASSERT_TRUE(exited_well(piped.status)) << piped.errors;
  EXPECT_EQ(piped.errors, "ravelin: no word to save: type :save WORD, or look one up first\n");
  EXPECT_NE(piped.output.find("中国 (中國)  Zhōng guó  saved\n"), std::string::npos)
      << piped.output;
  EXPECT_NE(piped.output.find("好  hǎo / hào  saved\n"), std::string::npos) << piped.output;
  EXPECT_EQ(run_with_arguments({"--saved"}, "", settings()).output,
            "中国 (中國)  Zhōng guó  HSK 1  new\n好  hǎo / hào  HSK 1  new\n");
}

}  // namespace
}  // namespace ravelin::testing

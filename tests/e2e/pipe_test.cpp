// The program behind pipes: keys are bytes of the same input, a clear is a form feed, and the
// end of the input ends the program normally.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "e2e/program_runner.h"

namespace ravelin::testing {
namespace {

int exit_code(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Pipe, ExitKeyPrintsExactlyTheGbkMenu) {
  std::ifstream file(RAVELIN_E2E_FIXTURES "/first_menu.gbk", std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(expected.empty());
  const PipeRun run = run_with_pipe("e", {"RAVELIN_ENCODING=gbk"});
  EXPECT_EQ(exit_code(run.status), 0);
  EXPECT_EQ(run.output, expected);
}

TEST(Pipe, EndOfInputEndsTheProgramWithStatusZero) {
  const PipeRun run = run_with_pipe("zzz", {"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0"});
  EXPECT_EQ(exit_code(run.status), 0);
  for (const char* code : {"(错误Code:1)", "(错误Code:2)", "(错误Code:3)"}) {
    EXPECT_NE(run.output.find(code), std::string::npos) << code;
  }
  EXPECT_EQ(run.output.find("\x1b["), std::string::npos) << "no escape codes into a pipe";
  EXPECT_NE(run.output.find("Please enter the mode:\f"), std::string::npos) << "form feed clears";
  // The last menu stands, and the end of input adds a line end behind its prompt.
  EXPECT_EQ(run.output.substr(run.output.size() - 23), "Please enter the mode:\n");
}

TEST(Pipe, EmptyInputStillShowsTheMenuAndEnds) {
  const PipeRun run = run_with_pipe("", {"RAVELIN_ENCODING=utf-8"});
  EXPECT_EQ(exit_code(run.status), 0);
  EXPECT_EQ(run.output.rfind("欢迎来到（汉语）字典程序!(By:Vantery)\n", 0), 0U);
}

TEST(Pipe, TwentiethUnmatchedKeyBringsThePenaltyAtOnceWithoutSleeping) {
  const PipeRun run = run_with_pipe(std::string(20, 'z') + "e",
                                    {"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0"});
  EXPECT_EQ(exit_code(run.status), 0);
  const std::size_t warning = run.output.find("警告!您的编号输入超过20次!");
  ASSERT_NE(warning, std::string::npos);
  EXPECT_LT(run.output.find("(错误Code:19)"), warning) << "nothing before the 20th key";
  EXPECT_NE(run.output.find("解除惩罚倒计时0s\n"), std::string::npos);
  EXPECT_GT(run.output.find("(错误Code:20)"), warning);
}

TEST(Pipe, UnusableSettingsAreNamedAndTheDefaultsTaken) {
  const PipeRun run = run_with_pipe("e", {"RAVELIN_ENCODING=klingon", "RAVELIN_SLEEP_SCALE=-2"});
  EXPECT_EQ(exit_code(run.status), 0);
  EXPECT_EQ(run.output.rfind("欢迎", 0), 0U) << "UTF-8 from the C locale";
  EXPECT_EQ(run.errors,
            "ravelin: RAVELIN_ENCODING=klingon is neither gbk nor utf-8; using the locale's\n"
            "ravelin: RAVELIN_SLEEP_SCALE=-2 is not a number of 0 or more; using 1\n");
}

}  // namespace
}  // namespace ravelin::testing

// The program behind pipes: keys are bytes of the same input, a clear is a form feed, and the
// end of the input ends the program normally.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

// Without time to wait the penalty's countdown is not written: each stray key would otherwise
// write hundreds of lines.
TEST(Pipe, TwentiethUnmatchedKeyBringsThePenaltyAtOnceWithoutSleeping) {
  const PipeRun run = run_with_pipe(std::string(40, 'z') + "e",
                                    {"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0"});
  EXPECT_EQ(exit_code(run.status), 0);
  const std::size_t warning = run.output.find("警告!您的编号输入超过20次!");
  ASSERT_NE(warning, std::string::npos);
  EXPECT_LT(run.output.find("(错误Code:19)"), warning) << "nothing before the 20th key";
  EXPECT_EQ(run.output.find("解除惩罚倒计时"), std::string::npos);
  EXPECT_GT(run.output.find("(错误Code:40)"), warning);
  EXPECT_LT(run.output.size(), std::size_t{40} * 2000);
}

// Output that cannot be written, or input that cannot be read, ends the program with one line
// and status 2, not as a normal end.
TEST(Pipe, FailingOutputOrInputIsStatusTwo) {
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(write(input[1], "e", 1), 1);
  close(input[1]);
  PipeRun run = run_with_files(input[0], full, {"RAVELIN_ENCODING=utf-8"});
  close(input[0]);
  EXPECT_EQ(exit_code(run.status), 2);
  EXPECT_EQ(run.errors, "ravelin: cannot write the output: No space left on device\n");

  const int folder = ::open("/", O_RDONLY | O_DIRECTORY);
  const int null = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(folder, 0);
  run = run_with_files(folder, null, {"RAVELIN_ENCODING=utf-8"});
  EXPECT_EQ(exit_code(run.status), 2);
  EXPECT_EQ(run.errors, "ravelin: cannot read the input: Is a directory\n");
  close(folder);
  close(null);
  close(full);
}

// Standard input left non-blocking by another program is waited for, not taken as ended.
TEST(Pipe, NonBlockingInputIsWaitedFor) {
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(fcntl(input[0], F_SETFL, fcntl(input[0], F_GETFL) | O_NONBLOCK), 0);
  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(write(input[1], "e", 1), 1);
    close(input[1]);
  });
  const PipeRun run = run_with_files(input[0], output[1], {"RAVELIN_ENCODING=utf-8"});
  typist.join();
  close(input[0]);
  close(output[1]);
  std::string shown;
  char buffer[4096];
  for (ssize_t count = 0; (count = read(output[0], buffer, sizeof buffer)) > 0;) {
    shown.append(buffer, static_cast<std::size_t>(count));
  }
  close(output[0]);
  EXPECT_EQ(exit_code(run.status), 0);
  // The exit key was read: the menu came once, and the end of input added no line end after it.
  EXPECT_EQ(shown.substr(shown.size() - 22), "Please enter the mode:");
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

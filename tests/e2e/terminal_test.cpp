// The program on a real pseudo-terminal: keys without Enter or echo, the terminal always put
// back, clears as escape sequences, and both encodings.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/program_runner.h"

namespace ravelin::testing {
namespace {

constexpr const char* kPrompt = "请您输入模式/Please enter the mode:";
constexpr const char* kClear = "\x1b[H\x1b[2J\x1b[3J";

TEST(Terminal, MenuKeyNeedsNoEnterIsNotEchoedAndEchoComesBackAtExit) {
  TerminalProgram program({"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0"});
  ASSERT_TRUE(program.wait_for(kPrompt));
  // Key mode is on before the prompt shows, so no key typed after it can be echoed.
  ASSERT_FALSE(program.terminal_is_cooked());
  const std::size_t prompt_end = program.output().size();
  program.type("z");
  ASSERT_TRUE(program.wait_for("(错误Code:1)"));
  // Right behind the prompt comes the clear, not the key.
  EXPECT_EQ(program.output().substr(prompt_end, 11), kClear);
  ASSERT_TRUE(program.wait_for(kPrompt));
  EXPECT_FALSE(program.terminal_is_cooked());
  program.type("e");
  const int status = program.wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(program.terminal_is_cooked());
  // The last menu stays, and the shell's prompt gets a line of its own.
  const std::string ending = std::string(kPrompt) + "\r\n";
  EXPECT_EQ(program.output().substr(program.output().size() - ending.size()), ending);
}

struct FatalSignal {
  int number;
  const char* name;
};

void PrintTo(const FatalSignal& signal, std::ostream* os) {
  *os << signal.name;
}

class TerminalSignal : public ::testing::TestWithParam<FatalSignal> {};

TEST_P(TerminalSignal, PutsTheTerminalBackBeforeTheProgramDies) {
  const int signal_number = GetParam().number;
  TerminalProgram program({"RAVELIN_ENCODING=utf-8"});
  ASSERT_TRUE(program.wait_for(kPrompt));
  ASSERT_FALSE(program.terminal_is_cooked());
  if (signal_number == SIGINT) {
    program.type("\x03");  // Ctrl-C
  } else {
    program.send_signal(signal_number);
  }
  const int status = program.wait_for_exit();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signal_number);
  EXPECT_TRUE(program.terminal_is_cooked());
}

// The signals every system has, and those only some have (the real-time ones among them).
std::vector<FatalSignal> fatal_signals() {
  std::vector<FatalSignal> signals = {
      {SIGINT, "Interrupt"},   {SIGTERM, "Terminate"}, {SIGHUP, "HangUp"}, {SIGQUIT, "Quit"},
      {SIGPIPE, "BrokenPipe"}, {SIGABRT, "Abort"},     {SIGALRM, "Alarm"}, {SIGUSR1, "User1"}};
#ifdef SIGPWR
  signals.push_back({SIGPWR, "Power"});
#endif
#ifdef SIGRTMIN
  signals.push_back({SIGRTMIN, "RealTimeFirst"});
  signals.push_back({SIGRTMAX, "RealTimeLast"});
#endif
  return signals;
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignal, ::testing::ValuesIn(fatal_signals()),
                         [](const ::testing::TestParamInfo<FatalSignal>& info) {
                           return std::string(info.param.name);
                         });

// Ctrl-Z at a menu: the shell gets a cooked terminal while the program is stopped, and after
// `fg` the keys need no Enter again.
TEST(Terminal, CtrlZGivesTheShellATerminalPutBackAndFgTakesKeysAgain) {
  TerminalProgram program({"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0"},
                          Output::terminal_under_a_shell);
  ASSERT_TRUE(program.wait_for(kPrompt));
  ASSERT_FALSE(program.terminal_is_cooked());
  program.type("\x1a");  // Ctrl-Z
  ASSERT_TRUE(program.wait_for(kStoppedLine));
  EXPECT_TRUE(program.terminal_is_cooked());
  program.type("fg\n");
  // No prompt is drawn again on continuing; the key mode comes back.
  for (int tries = 0; tries < 200 && program.terminal_is_cooked(); ++tries) {
    program.wait_for("\x01", 10);  // a short wait that also drains the terminal
  }
  ASSERT_FALSE(program.terminal_is_cooked());
  program.type("z");
  ASSERT_TRUE(program.wait_for("(错误Code:1)"));
  ASSERT_TRUE(program.wait_for(kPrompt));
  program.type("e");
  const int status = program.wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(program.terminal_is_cooked());
}

// Started with Ctrl-Z ignored, the program leaves it so: stopped, it might wait for a `fg` that no
// one can give.
TEST(Terminal, CtrlZIgnoredFromTheStartStaysIgnored) {
  TerminalProgram program({"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0"},
                          Output::terminal_under_a_shell, {}, {SIGTSTP});
  ASSERT_TRUE(program.wait_for(kPrompt));
  program.type("\x1a");  // Ctrl-Z
  program.type("z");
  ASSERT_TRUE(program.wait_for("(错误Code:1)"));
  EXPECT_EQ(program.output().find(kStoppedLine), std::string::npos);
  ASSERT_TRUE(program.wait_for(kPrompt));
  program.type("e");
  const int status = program.wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(program.terminal_is_cooked());
}

// `ravelin | reader` with a reader that has closed its end: the first output kills the
// program, quietly, and the terminal it reads keys from is put back all the same.
TEST(Terminal, ClosedOutputPipeEndsTheProgramWithTheTerminalPutBack) {
  TerminalProgram program({"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0"}, Output::closed_pipe);
  program.type("bz");
  const int status = program.wait_for_exit();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  EXPECT_TRUE(program.terminal_is_cooked());
  EXPECT_EQ(program.output().find("ravelin"), std::string::npos) << "no message";
}

TEST(Terminal, CtrlDAtAMenuEndsTheInput) {
  TerminalProgram program({"RAVELIN_ENCODING=utf-8"});
  ASSERT_TRUE(program.wait_for(kPrompt));
  program.type("\x04");
  const int status = program.wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(program.terminal_is_cooked());
  EXPECT_EQ(program.output().find("Code:"), std::string::npos) << "not taken as a stray key";
}

TEST(Terminal, AKeyEndsTheTimedWaitEarly) {
  // Scaled up so the five seconds would take over eight minutes.
  TerminalProgram program({"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=100"});
  ASSERT_TRUE(program.wait_for(kPrompt));
  program.type("z");
  ASSERT_TRUE(program.wait_for("Code:1)"));
  ASSERT_TRUE(program.wait_for("等待 5 秒"));
  program.type("x");
  ASSERT_TRUE(program.wait_for(kPrompt)) << "the key ended the wait";
  program.type("e");
  const int status = program.wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Terminal, GbkTerminalGetsCodePage936Bytes) {
  TerminalProgram program({"RAVELIN_ENCODING=gbk"});
  // 请您输入模式 in code page 936.
  ASSERT_TRUE(
      program.wait_for("\xc7\xeb\xc4\xfa\xca\xe4\xc8\xeb\xc4\xa3\xca\xbd/Please enter the mode:"));
  // 欢迎 opens the menu; no UTF-8 of it anywhere.
  EXPECT_EQ(program.output().rfind("\xbb\xb6\xd3\xad", 0), 0U);
  EXPECT_EQ(program.output().find("欢迎"), std::string::npos);
  program.type("e");
  EXPECT_EQ(program.wait_for_exit(), 0);
}

TEST(Terminal, LocaleDecidesWhenTheEncodingIsNotSet) {
  TerminalProgram program({});  // LANG=C: UTF-8
  ASSERT_TRUE(program.wait_for(kPrompt));
  program.type("e");
  EXPECT_EQ(program.wait_for_exit(), 0);
}

}  // namespace
}  // namespace ravelin::testing

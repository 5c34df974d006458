// The administrator console's shell on a real pseudo-terminal: it runs in the same terminal and
// the console asks its question again once the shell is left.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "e2e/program_runner.h"
#include "support/data_folder.h"

namespace ravelin::testing {
namespace {

constexpr const char* kMenuPrompt = "请您输入模式/Please enter the mode:";
constexpr const char* kPause = "请按任意键继续. . .";
constexpr const char* kShellQuestion = "同意启动[T] | 拒绝启动[F] ";
constexpr const char* kShellPrompt = "admin-shell> ";

// Logs in from the main menu, opens the console and asks it for the shell, up to its question.
void ask_for_the_shell(TerminalProgram& program) {
  ASSERT_TRUE(program.wait_for(kMenuPrompt));
  program.type("|");
  ASSERT_TRUE(program.wait_for("管理员账户:"));
  program.type("tolvenra\n");
  ASSERT_TRUE(program.wait_for("管理员密码:"));
  program.type("velthorn\n");
  ASSERT_TRUE(program.wait_for("欢迎管理员tolvenra!"));
  ASSERT_TRUE(program.wait_for(kPause));
  program.type(" ");
  ASSERT_TRUE(program.wait_for(kMenuPrompt));

  program.type("t");
  ASSERT_TRUE(program.wait_for("欢迎进入管理员控制台!"));
  ASSERT_TRUE(program.wait_for(kPause));
  program.type(" ");
  // The empty rest of the password's line comes first.
  ASSERT_TRUE(program.wait_for("[无效命令......]"));
  ASSERT_TRUE(program.wait_for(kPause));
  program.type(" ");
  ASSERT_TRUE(program.wait_for("你已经输入了0次有效命令]"));
  program.type("cmd\n");
  ASSERT_TRUE(program.wait_for(kShellQuestion));
}

// At the shell's question again after one shell: turns it down, leaves the console and the
// program, which ends well with the terminal put back.
void turn_down_the_shell_and_leave(TerminalProgram& program) {
  program.type("f");
  ASSERT_TRUE(program.wait_for("你已经输入了1次有效命令]"));
  program.type("back\n");
  ASSERT_TRUE(program.wait_for(kMenuPrompt));
  program.type("e");
  const int status = program.wait_for_exit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(program.terminal_is_cooked());
}

TEST(AdminTerminal, TheConsoleShellRunsInTheTerminalAndComesBackAfterExit) {
  TerminalProgram program({"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0", "SHELL=/bin/sh",
                           std::string("PS1=") + kShellPrompt});
  ask_for_the_shell(program);
  if (::testing::Test::HasFatalFailure()) return;

  program.type("t");
  // A real shell on the same terminal: it reads our line and its output reaches us.
  ASSERT_TRUE(program.wait_for(kShellPrompt));
  program.type("echo shell-$((20 + 22))\n");
  ASSERT_TRUE(program.wait_for("shell-42"));
  ASSERT_TRUE(program.wait_for(kShellPrompt));
  program.type("exit\n");
  ASSERT_TRUE(program.wait_for("是否启动cmd?(切换后输入exit即可返回！)"));
  ASSERT_TRUE(program.wait_for(kShellQuestion));

  turn_down_the_shell_and_leave(program);
}

// A Ravelin started with Ctrl-C ignored (as under nohup) hands that on to the shell it starts,
// as it would to any program: here a shell script that interrupts itself lives to say so.
TEST(AdminTerminal, TheConsoleShellKeepsTheSignalsRavelinWasToldToIgnore) {
  const DataFolder folder;
  folder.write_bytes("shell", "#!/bin/sh\nkill -INT $$\necho still-here\n");
  const std::filesystem::path shell = folder.path() / "shell";
  std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
  TerminalProgram program(
      {"RAVELIN_ENCODING=utf-8", "RAVELIN_SLEEP_SCALE=0", "SHELL=" + shell.string()},
      Output::terminal, {}, {SIGINT});
  ask_for_the_shell(program);
  if (::testing::Test::HasFatalFailure()) return;

  program.type("t");
  ASSERT_TRUE(program.wait_for("still-here"));
  ASSERT_TRUE(program.wait_for(kShellQuestion));
  turn_down_the_shell_and_leave(program);
}

}  // namespace
}  // namespace ravelin::testing

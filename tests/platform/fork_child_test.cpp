#include "platform/fork_child.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/signals.h"
#include "platform/terminal_modes.h"

namespace ravelin::terminal {
namespace {

// The calls a fake fork makes its checks in: plain functions, as fork_child takes a function.
sigset_t mask_at_fork;

pid_t failing_fork() {
  errno = EAGAIN;
  return -1;
}

pid_t fork_noting_the_mask() {
  sigprocmask(SIG_BLOCK, nullptr, &mask_at_fork);
  return fork();
}

// A signal that reaches the child right after the fork, before it could reset anything.
pid_t fork_then_terminate_child() {
  const pid_t child = fork();
  if (child == 0) kill(getpid(), SIGTERM);
  return child;
}

bool is_default(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
}

bool is_ignored(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
}

// The child's exit status, or -1 when it did not exit normally.
int exit_status_of(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ForkChild, FailedForkIsNamed) {
  sigset_t before;
  sigprocmask(SIG_BLOCK, nullptr, &before);
  ::testing::internal::CaptureStderr();
  const pid_t child = fork_child("the pager", nullptr, failing_fork);
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(child, -1);
  EXPECT_EQ(message,
            std::string("ravelin: cannot start the pager: ") + std::strerror(EAGAIN) + "\n");
  sigset_t after;
  sigprocmask(SIG_BLOCK, nullptr, &after);
  EXPECT_EQ(sigismember(&after, SIGTERM), sigismember(&before, SIGTERM))
      << "signals are taken again after a failed fork";
}

// Between fork and the reset no signal can be taken, in either process; the child takes them
// again with its handlers at their defaults, and the parent keeps its own.
TEST(ForkChild, HandlersStayOutOfTheChild) {
  install_restore_handlers();
  sigset_t before;
  sigprocmask(SIG_BLOCK, nullptr, &before);
  const pid_t child = fork_child("a test child", nullptr, fork_noting_the_mask);
  if (child == 0) {
    sigset_t now;
    sigprocmask(SIG_BLOCK, nullptr, &now);
    const bool defaults = is_default(SIGTERM) && is_default(SIGINT) && is_default(SIGTSTP);
    _exit((defaults ? 0 : 1) | (sigismember(&now, SIGTERM) == 0 ? 0 : 2));
  }
  ASSERT_GT(child, 0);
  EXPECT_EQ(exit_status_of(child), 0) << "1: a handler left in the child; 2: signals left blocked";
  for (const int signal_number : {SIGTERM, SIGINT, SIGTSTP, SIGHUP}) {
    EXPECT_EQ(sigismember(&mask_at_fork, signal_number), 1) << "signal " << signal_number;
  }
  EXPECT_FALSE(is_default(SIGTERM)) << "the parent keeps its handler";
  sigset_t after;
  sigprocmask(SIG_BLOCK, nullptr, &after);
  EXPECT_EQ(sigismember(&after, SIGTERM), sigismember(&before, SIGTERM));
}

// A signal that comes before the child has reset its handlers must not run the parent's: here
// that handler would put the shared terminal back as it was found, under the parent's feet.
TEST(ForkChild, EarlySignalLeavesTheTerminalAlone) {
  const int controller = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(controller, 0);
  ASSERT_EQ(grantpt(controller), 0);
  ASSERT_EQ(unlockpt(controller), 0);
  // Kept open to the end of the process: the exit hook restores it then.
  const int terminal = open(ptsname(controller), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  termios found{};
  ASSERT_EQ(tcgetattr(terminal, &found), 0);
  ASSERT_NE(found.c_lflag & ECHO, 0U);
  install_restore_handlers();
  take_over(terminal);  // echo off from here

  const pid_t child = fork_child("a test child", nullptr, fork_then_terminate_child);
  if (child == 0) _exit(0);  // not reached: the pending SIGTERM ends the child first
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  termios now{};
  ASSERT_EQ(tcgetattr(terminal, &now), 0);
  EXPECT_EQ(now.c_lflag & ECHO, 0U) << "the child's handler turned echo back on";
}

// Signals the parent ignores while a child runs come to the child as they were before.
TEST(ForkChild, SignalsLeftToTheChildComeBackAsBefore) {
  install_restore_handlers();
  signal(SIGQUIT, SIG_IGN);  // as under nohup: stays ignored in the child
  {
    const SignalsLeftToChild left({SIGINT, SIGQUIT});
    EXPECT_TRUE(is_ignored(SIGINT)) << "the parent leaves Ctrl-C to the child";
    const pid_t child = fork_child("a test child", &left);
    if (child == 0) _exit((is_default(SIGINT) ? 0 : 1) | (is_ignored(SIGQUIT) ? 0 : 2));
    ASSERT_GT(child, 0);
    EXPECT_EQ(exit_status_of(child), 0) << "1: Ctrl-C not at its default; 2: SIGQUIT not ignored";
  }
  EXPECT_FALSE(is_default(SIGINT) || is_ignored(SIGINT)) << "the parent's handler is back";
  EXPECT_TRUE(is_ignored(SIGQUIT));
}

}  // namespace
}  // namespace ravelin::terminal

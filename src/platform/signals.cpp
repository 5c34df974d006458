#include "platform/signals.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>

#include "platform/terminal_modes.h"

namespace ravelin::terminal {
namespace {

// Every signal whose default is to end the process and that a handler can catch. The faults
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL) come back when the handler returns and then end the process
// with their usual core dump.
constexpr int kRestoringSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS};

// The same, with those only some systems have, the real-time signals among them.
template <typename Visit>
void each_restoring_signal(Visit visit) {
  for (const int signal_number : kRestoringSignals) visit(signal_number);
#ifdef SIGPWR
  visit(SIGPWR);
#endif
#ifdef SIGSTKFLT
  visit(SIGSTKFLT);
#endif
#ifdef SIGEMT
  visit(SIGEMT);
#endif
#ifdef SIGRTMIN
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    visit(signal_number);
  }
#endif
}

void restore_at_exit() {
  restore_found_settings();
}

void on_fatal_signal(int signal_number) {
  restore_found_settings();
  // The handler was installed with SA_RESETHAND, so this raise ends the process once the
  // handler returns, with the status the signal would have given.
  raise(signal_number);
}

void on_suspend(int signal_number);

// Ctrl-Z: the terminal put back while the program is stopped, and its mode again after `fg`.
void handle_suspend() {
  struct sigaction action {};
  action.sa_handler = on_suspend;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

void on_suspend(int /*signal_number*/) {
  const int saved_errno = errno;
  restore_found_settings();
  signal(SIGTSTP, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(SIGTSTP);  // stops here until `fg`
  handle_suspend();
  resume_mode_after_stop();
  errno = saved_errno;
}

// Whether the process came with its own handling of the signal: ignored (started in the
// background or under nohup), or taken by someone else (a sanitizer).
bool inherited(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL;
}

}  // namespace

void install_restore_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(restore_at_exit);
  each_restoring_signal([](int signal_number) {
    if (inherited(signal_number)) return;
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal_number, &action, nullptr);
  });
  // Where Ctrl-Z is ignored, no one is there to continue a stopped program.
  if (!inherited(SIGTSTP)) handle_suspend();
}

void reset_signals_for_child() {
  auto reset = [](int signal_number) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_IGN) {
      signal(signal_number, SIG_DFL);
    }
  };
  each_restoring_signal(reset);
  reset(SIGTSTP);
}

}  // namespace ravelin::terminal

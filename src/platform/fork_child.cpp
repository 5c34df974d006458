/*
 * Forks with every signal blocked, so no handler of this program can run in the child until the
 * child has put back what a SignalsLeftToChild set aside and reset the handled signals.
 * SignalsLeftToChild switches each listed signal to ignored and keeps its previous action,
 * restoring all of them on destruction or through put_back.
 */
#include "platform/fork_child.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/signals.h"

namespace ravelin::terminal {

SignalsLeftToChild::SignalsLeftToChild(std::initializer_list<int> signals) {
  previous_.reserve(signals.size());
  for (const int signal_number : signals) {
    // Each signal is set to SIG_IGN and its earlier action is stored in order, so put_back
    // restores exactly what was there.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction before {};
    sigaction(signal_number, &ignore, &before);
    previous_.emplace_back(signal_number, before);
  }
}

SignalsLeftToChild::~SignalsLeftToChild() {
  put_back();
}

void SignalsLeftToChild::put_back() const {
  for (const auto& [signal_number, before] : previous_) sigaction(signal_number, &before, nullptr);
}

pid_t fork_child(std::string_view what, const SignalsLeftToChild* left, pid_t (*fork_call)()) {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  // With everything blocked, a signal that reaches the child stays pending until the old mask
  // returns, which comes after the reset.
  sigprocmask(SIG_BLOCK, &all, &before);
  const pid_t child = fork_call();
  // errno is saved at once because the sigprocmask call below may change it before the failure is
  // reported.
  const int fork_error = errno;
  if (child == 0) {
    // Only the child restores the set-aside signals; the parent keeps ignoring them while it
    // waits.
    if (left != nullptr) left->put_back();
    reset_signals_for_child();
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (child < 0) {
    std::fprintf(stderr, "ravelin: cannot start %.*s: %s\n", static_cast<int>(what.size()),
                 what.data(), std::strerror(fork_error));
  }
  return child;
}

}  // namespace ravelin::terminal

#pragma once

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

// Starting a child process without this program's signal handlers ever acting in it.
namespace ravelin::terminal {

// While it lives, this process ignores `signals`, which are the business of a child it waits
// for (Ctrl-C in a shell, a pager that quits early); a child started meanwhile gets them back
// as they were before.
class SignalsLeftToChild {
 public:
  explicit SignalsLeftToChild(std::initializer_list<int> signals);
  ~SignalsLeftToChild();
  SignalsLeftToChild(const SignalsLeftToChild&) = delete;
  SignalsLeftToChild& operator=(const SignalsLeftToChild&) = delete;

  // Puts back the handling of before; async-signal-safe.
  void put_back() const;

 private:
  std::vector<std::pair<int, struct sigaction>> previous_;
};

// fork(), with every signal blocked across it, so that no handler of this program runs in the
// child: the child puts back what `left` set aside, resets the handled signals to their
// defaults (see reset_signals_for_child) and only then takes signals again. A failed fork is
// named on standard error as "ravelin: cannot start WHAT: REASON". Returns fork's result.
// `fork_call` is the system call, swapped in tests.
pid_t fork_child(std::string_view what, const SignalsLeftToChild* left = nullptr,
                 pid_t (*fork_call)() = ::fork);

}  // namespace ravelin::terminal

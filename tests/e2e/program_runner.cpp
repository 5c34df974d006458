/*
 * Starts the program binary as a child for the end-to-end tests, either behind a pseudo-terminal
 * or behind pipes and files. TerminalProgram keeps the controller side: type writes keys into it,
 * and read_available appends what the program shows to output_, which wait_for searches and
 * wait_for_exit keeps draining. run_with_arguments and run_with_files instead wait for the end and
 * return output, standard error and wait status in a PipeRun. Every path builds the environment
 * with pinned_environment and replaces the child with exec_program, and standard error goes to a
 * nameless file read back after the exit.
 */
#include "e2e/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace ravelin::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero once the deadline has passed, since a negative poll timeout would wait without
// end.
int milliseconds_until(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// argv and envp point into the caller's strings, which live until execve; the child gets exactly
// the given environment entries. 127 is the shell's status for a command that could not be run.
[[noreturn]] void exec_program(const std::vector<std::string>& environment,
                               const std::vector<std::string>& arguments = {}) {
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  std::vector<char*> argv = {const_cast<char*>(RAVELIN_BINARY)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execve(RAVELIN_BINARY, argv.data(), envp.data());
  _exit(127);
}

// A nameless temporary file for a program's standard error; -1 when none can be made.
int errors_file() {
  // Unlinked at once, the file stays open but nameless and disappears with its last descriptor.
  char path[] = "/tmp/ravelin-errors-XXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) unlink(path);
  return fd;
}

// What the program wrote to the errors file, which is then closed.
std::string take_errors(int fd) {
  std::string errors;
  // The child's writes through the shared offset left it at the end, so reading starts over from
  // the beginning.
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t count = 0; (count = read(fd, buffer, sizeof buffer)) > 0;) {
    errors.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  return errors;
}

// Polls every 5 ms instead of blocking, so a program that never ends costs at most timeout_ms; -1
// means a timeout or a waitpid error other than EINTR.
int wait_status(pid_t pid, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return -1;
    if (Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// What a shell with job control does for its foreground job: the program in a process group of
// its own that owns the terminal, stopped by Ctrl-Z, continued by a line typed after that. A stop
// needs this: the terminal's stop signals are discarded in a process group without a parent in
// the same session, which the program alone in a new session would be.
[[noreturn]] void run_as_foreground_job(const std::vector<std::string>& environment,
                                        const std::vector<std::string>& arguments) {
  signal(SIGTTOU, SIG_IGN);  // the shell hands the terminal over and takes it back
  const pid_t job = fork();
  if (job == 0) {
    // The child and this process both set the group and the terminal's foreground group, so the
    // job owns the terminal before exec whichever runs first; SIGTTOU is then restored because an
    // ignored signal stays ignored across exec.
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    exec_program(environment, arguments);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  // WUNTRACED also reports stops. A death by signal becomes 128 plus the signal, as a shell
  // reports it: SIGKILL gives 137. After a stop this process takes the terminal back, writes the
  // stopped line, reads up to a newline, then returns the terminal and continues the whole group;
  // 126 means a wait, write or read failed.
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      _exit(126);
    }
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) _exit(128 + WTERMSIG(status));
    tcsetpgrp(STDIN_FILENO, getpgrp());
    const std::string stopped = std::string(kStoppedLine) + "\r\n";
    if (write(STDOUT_FILENO, stopped.data(), stopped.size()) < 0) _exit(126);
    for (char byte = 0; byte != '\n';) {
      if (read(STDIN_FILENO, &byte, 1) != 1) _exit(126);
    }
    tcsetpgrp(STDIN_FILENO, job);
    kill(-job, SIGCONT);
  }
}

}  // namespace

// A pin is dropped when a setting starts with its name and '=', so LANGUAGE=x does not replace
// LANG=C; settings follow in their own order, so {"HOME=/x"} gives the pins without HOME=/tmp and
// then HOME=/x.
std::vector<std::string> pinned_environment(const std::vector<std::string>& settings) {
  std::vector<std::string> environment;
  for (std::string pinned :
       {"LANG=C", "LC_ALL=C", "TERM=xterm", "PATH=/usr/bin:/bin", "HOME=/tmp"}) {
    const std::string name = pinned.substr(0, pinned.find('=') + 1);
    const bool replaced =
        std::any_of(settings.begin(), settings.end(),
                    [&name](const std::string& setting) { return setting.starts_with(name); });
    if (!replaced) environment.push_back(pinned);
  }
  // Look-ups keep no history unless a test asks for the learning database.
  const bool learning = std::any_of(settings.begin(), settings.end(), [](const std::string& s) {
    return s.starts_with("RAVELIN_DB=") || s.starts_with("RAVELIN_HISTORY=");
  });
  if (!learning) environment.push_back("RAVELIN_HISTORY=off");
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

TerminalProgram::TerminalProgram(const std::vector<std::string>& settings, Output output,
                                 const std::vector<std::string>& arguments,
                                 const std::vector<int>& ignored_signals) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  // On a failed openpty or pipe no child is started.
  if (openpty(&controller_, &terminal_, nullptr, nullptr, &size) != 0) return;
  int output_pipe[2] = {-1, -1};
  if (output == Output::closed_pipe && pipe(output_pipe) != 0) return;
  const std::vector<std::string> environment = pinned_environment(settings);
  pid_ = fork();
  if (pid_ == 0) {
    // A session of its own plus TIOCSCTTY make the terminal the child's controlling terminal, so
    // its signals and job control reach the program.
    setsid();
    ioctl(terminal_, TIOCSCTTY, 0);
    dup2(terminal_, STDIN_FILENO);
    dup2(output == Output::closed_pipe ? output_pipe[1] : terminal_, STDOUT_FILENO);
    dup2(terminal_, STDERR_FILENO);
    close(controller_);
    close(terminal_);
    for (int fd : output_pipe) {
      if (fd >= 0) close(fd);
    }
    // As a shell starts it: SIGPIPE as the system has it (the tests ignore it), and no core
    // files from the signals some tests send.
    signal(SIGPIPE, SIG_DFL);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // Ignored signals stay ignored across exec, so the program starts with these at SIG_IGN.
    for (int signal_number : ignored_signals) signal(signal_number, SIG_IGN);
    if (output == Output::terminal_under_a_shell) run_as_foreground_job(environment, arguments);
    exec_program(environment, arguments);
  }
  // With the read end closed here, a closed_pipe program writes into a pipe without a reader and
  // its writes fail with EPIPE or SIGPIPE; terminal_ stays open for terminal_is_cooked and stty.
  for (int fd : output_pipe) {
    if (fd >= 0) close(fd);
  }
}

TerminalProgram::~TerminalProgram() {
  // After wait_for_exit pid_ is -1, so only a child still running is killed and reaped.
  if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (controller_ >= 0) close(controller_);
  if (terminal_ >= 0) close(terminal_);
}

// Retries after EINTR and loops over partial writes; on an error or a zero write the remaining
// keys are dropped.
void TerminalProgram::type(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t count = write(controller_, keys.data(), keys.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    keys.remove_prefix(static_cast<std::size_t>(count));
  }
}

void TerminalProgram::send_signal(int signal_number) {
  if (pid_ > 0) kill(pid_, signal_number);
}

void TerminalProgram::read_available(int timeout_ms) {
  pollfd watch{controller_, POLLIN, 0};
  if (poll(&watch, 1, timeout_ms) <= 0) return;
  char buffer[4096];
  const ssize_t count = read(controller_, buffer, sizeof buffer);
  if (count > 0) output_.append(buffer, static_cast<std::size_t>(count));
}

// The search starts at matched_, the end of the last match, so a prompt already matched is found
// again only when the program prints it anew. The terminal is read in slices of at most 50 ms
// until the deadline.
bool TerminalProgram::wait_for(std::string_view text, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    const std::size_t at = output_.find(text, matched_);
    if (at != std::string::npos) {
      matched_ = at + text.size();
      return true;
    }
    if (Clock::now() >= deadline) return false;
    read_available(std::min(milliseconds_until(deadline), 50));
  }
}

// Reads the program's side of the terminal; a failed tcgetattr counts as not cooked.
bool TerminalProgram::terminal_is_cooked() const {
  termios settings{};
  if (tcgetattr(terminal_, &settings) != 0) return false;
  return (settings.c_lflag & ECHO) != 0 && (settings.c_lflag & ICANON) != 0;
}

// stty reports on its standard input, here the terminal, and is found on this process's PATH; its
// output is read to end of file, and an empty string comes back when no pipe can be made.
std::string TerminalProgram::stty() const {
  int from_stty[2];
  if (pipe(from_stty) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(terminal_, STDIN_FILENO);
    dup2(from_stty[1], STDOUT_FILENO);
    close(from_stty[0]);
    close(from_stty[1]);
    execlp("stty", "stty", "-a", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(from_stty[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t count = 0; (count = read(from_stty[0], buffer, sizeof buffer)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    said.append(buffer, static_cast<std::size_t>(count));
  }
  close(from_stty[0]);
  waitpid(pid, nullptr, 0);
  return said;
}

void TerminalProgram::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(controller_, TIOCSWINSZ, &size);
}

// Drains the terminal while polling, then once more after the exit; pid_ becomes -1 so the
// destructor leaves the reaped child alone, and on a timeout the child is left running.
int TerminalProgram::wait_for_exit(int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      read_available(0);
      pid_ = -1;
      return status;
    }
    if (Clock::now() >= deadline) return -1;
    read_available(5);  // keep the terminal drained so the program never blocks on output
  }
}

PipeRun run_with_pipe(const std::string& input, const std::vector<std::string>& settings) {
  return run_with_arguments({}, input, settings);
}

PipeRun run_with_arguments(const std::vector<std::string>& arguments, const std::string& input,
                           const std::vector<std::string>& settings,
                           const std::string& working_directory) {
  PipeRun run;
  // The ignored disposition is process-wide and also carries into the child across exec.
  signal(SIGPIPE, SIG_IGN);  // a program that stops reading early must not end the test
  int to_program[2];
  int from_program[2];
  if (pipe(to_program) != 0 || pipe(from_program) != 0) return run;
  const int errors_fd = errors_file();
  if (errors_fd < 0) return run;
  const std::vector<std::string> environment = pinned_environment(settings);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(to_program[0], STDIN_FILENO);
    dup2(from_program[1], STDOUT_FILENO);
    dup2(errors_fd, STDERR_FILENO);
    // Were the write end of to_program kept open here, the program's standard input would never
    // reach end of file.
    for (int fd : {to_program[0], to_program[1], from_program[0], from_program[1]}) close(fd);
    if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) _exit(126);
    exec_program(environment, arguments);
  }
  close(to_program[0]);
  close(from_program[1]);
  // Feed the input from a thread, so a program that writes a lot never blocks us both.
  std::thread feeder([&] {
    std::string_view left = input;
    while (!left.empty()) {
      const ssize_t count = write(to_program[1], left.data(), left.size());
      if (count <= 0) break;
      left.remove_prefix(static_cast<std::size_t>(count));
    }
    close(to_program[1]);
  });
  // Output is read to end of file before the feeder is joined; only then is the status taken, with
  // a 60 s limit, and standard error read.
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(from_program[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(count));
  }
  feeder.join();
  close(from_program[0]);
  run.status = wait_status(pid, 60000);
  run.errors = take_errors(errors_fd);
  return run;
}

// The descriptors stay the caller's to close and nothing is read from them; the call blocks until
// the program ends or 60 s pass, so input must be written beforehand or from another thread.
PipeRun run_with_files(int input_fd, int output_fd, const std::vector<std::string>& settings) {
  PipeRun run;
  const int errors_fd = errors_file();
  if (errors_fd < 0) return run;
  const std::vector<std::string> environment = pinned_environment(settings);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input_fd, STDIN_FILENO);
    dup2(output_fd, STDOUT_FILENO);
    dup2(errors_fd, STDERR_FILENO);
    exec_program(environment);
  }
  run.status = wait_status(pid, 60000);
  run.errors = take_errors(errors_fd);
  return run;
}

}  // namespace ravelin::testing

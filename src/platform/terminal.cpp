#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/escape_sequence.h"

namespace ravelin::terminal {
namespace {

// What the terminal taken over is set to now. Written only outside the handlers (the mode
// first, then the settings), read by them.
enum Mode : int { kNotTaken, kAsFound, kQuiet, kKeys };
volatile sig_atomic_t mode = kNotTaken;
int taken_fd = -1;
termios settings_found{};
termios settings_quiet{};
termios settings_keys{};

// A byte that a key read looked at and left for the next read.
int unread_byte = -1;

// How long the bytes after an ESC may trail it: a terminal sends a key's sequence at once, a
// person typing ESC and then a key is far slower.
constexpr int kSequenceGapMs = 25;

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

const termios* settings_of(int wanted) {
  switch (wanted) {
    case kQuiet:
      return &settings_quiet;
    case kKeys:
      return &settings_keys;
    default:
      return &settings_found;
  }
}

// Async-signal-safe: tcsetattr is, and the settings are ready-made.
void apply(int wanted) {
  if (wanted != kNotTaken) tcsetattr(taken_fd, TCSANOW, settings_of(wanted));
}

void restore_now() {
  if (mode != kNotTaken) tcsetattr(taken_fd, TCSANOW, &settings_found);
}

// Switches to `wanted` and returns the mode before.
int switch_to(int wanted) {
  const int previous = mode;
  if (previous == kNotTaken) return previous;
  mode = wanted;
  apply(wanted);
  return previous;
}

void on_fatal_signal(int signal_number) {
  restore_now();
  // The handler was installed with SA_RESETHAND, so this raise ends the process once the
  // handler returns, with the status the signal would have given.
  raise(signal_number);
}

void on_suspend(int signal_number);

// Ctrl-Z: the terminal put back while the program is stopped, and key mode again after `fg`.
void handle_suspend() {
  struct sigaction action {};
  action.sa_handler = on_suspend;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

void on_suspend(int /*signal_number*/) {
  const int saved_errno = errno;
  restore_now();
  signal(SIGTSTP, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(SIGTSTP);  // stops here until `fg`
  handle_suspend();
  apply(mode);
  errno = saved_errno;
}

// In key mode the terminal no longer turns its end-of-file character (Ctrl-D) into the end of
// the input, so a key read does: Ctrl-D ends Ravelin at a menu as at any typed question.
bool is_end_of_file_key(int byte) {
  const cc_t end_key = settings_found.c_cc[VEOF];
  return mode == kKeys && end_key != _POSIX_VDISABLE && byte == end_key;
}

void ignore_signal(int signal_number, struct sigaction* previous) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(signal_number, &ignore, previous);
}

// Whether the process came with its own handling of the signal: ignored (started in the
// background or under nohup), or taken by someone else (a sanitizer).
bool inherited(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL;
}

// A program started from here gets the default of every signal we handle, and keeps ignoring
// what we were told to ignore, as exec alone would do; resetting first means none of our
// handlers can run in the child before the exec.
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

// Waits until `fd` can be read or written (`events`), or has failed or hung up.
void wait_until_ready(int fd, short events) {
  pollfd watch{fd, events, 0};
  while (poll(&watch, 1, -1) < 0 && errno == EINTR) {
  }
}

// The next byte, the one left unread first: a byte, kNoKey once `wait_ms` have passed without
// one (a negative wait waits as long as it takes), or kEndOfInput.
int next_byte(int fd, int wait_ms) {
  if (unread_byte >= 0) {
    const int byte = unread_byte;
    unread_byte = -1;
    return byte;
  }
  for (;;) {
    if (wait_ms >= 0) {
      pollfd watch{fd, POLLIN, 0};
      const int ready = poll(&watch, 1, wait_ms);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return kNoKey;
      if (ready < 0) return kEndOfInput;
    }
    unsigned char byte = 0;
    const ssize_t count = read(fd, &byte, 1);
    if (count == 1) return byte;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_ready(fd, POLLIN);
      continue;
    }
    return kEndOfInput;
  }
}

}  // namespace

int read_key(int fd) {
  const int byte = next_byte(fd, -1);
  if (byte < 0 || is_end_of_file_key(byte)) return kEndOfInput;
  if (byte != kEscape) return byte;
  const EscapeKey key = finish_escape([fd] { return next_byte(fd, kSequenceGapMs); });
  unread_byte = key.unread;
  return key.key;
}

ssize_t read_input(int fd, char* buffer, std::size_t size) {
  if (unread_byte >= 0 && size > 0) {
    buffer[0] = static_cast<char>(unread_byte);
    unread_byte = -1;
    return 1;
  }
  for (;;) {
    const ssize_t count = read(fd, buffer, size);
    // Standard input left non-blocking by another program has not ended: it has nothing yet.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_ready(fd, POLLIN);
      continue;
    }
    return count;
  }
}

bool is_terminal(int fd) {
  return isatty(fd) == 1;
}

void take_over(int fd) {
  if (mode != kNotTaken || tcgetattr(fd, &settings_found) != 0) return;
  settings_quiet = settings_found;
  settings_quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  settings_keys = settings_quiet;
  // Line buffering off too; signals stay on, so Ctrl-C and Ctrl-Z still work.
  settings_keys.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  settings_keys.c_cc[VMIN] = 1;
  settings_keys.c_cc[VTIME] = 0;
  taken_fd = fd;
  mode = kQuiet;
  apply(kQuiet);
}

KeyMode::KeyMode() : previous_(switch_to(kKeys)) {}

KeyMode::~KeyMode() {
  switch_to(previous_);
}

LineMode::LineMode() : previous_(switch_to(kAsFound)) {}

LineMode::~LineMode() {
  switch_to(previous_);
}

void install_restore_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(restore_now);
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

int wait_key(int fd, long long milliseconds) {
  if (unread_byte >= 0) return read_key(fd);
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return kNoKey;
    pollfd watch{fd, POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ready == 0 ? kNoKey : kEndOfInput;
    return read_key(fd);
  }
}

void sleep_for(long long milliseconds) {
  if (milliseconds <= 0) return;
  timespec remaining{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_ready(fd, POLLOUT);
      continue;
    }
    if (count < 0) return errno;
    if (count == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

void run_shell() {
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  // The shell gets the terminal as it was found, and Ctrl-C and Ctrl-\ are its business, as
  // under system().
  const LineMode as_found;
  struct sigaction old_interrupt {};
  struct sigaction old_quit {};
  ignore_signal(SIGINT, &old_interrupt);
  ignore_signal(SIGQUIT, &old_quit);
  const pid_t child = fork();
  if (child == 0) {
    sigaction(SIGINT, &old_interrupt, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    reset_signals_for_child();
    execl(shell, shell, static_cast<char*>(nullptr));
    std::fprintf(stderr, "ravelin: cannot start %s: %s\n", shell, std::strerror(errno));
    _exit(127);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
}

void open_in_browser(const std::string& url) {
#ifdef __APPLE__
  const char* opener = "open";
#else
  const char* opener = "xdg-open";
#endif
  // Two forks, so the opener is nobody's child here and we need not wait for it.
  const pid_t child = fork();
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      reset_signals_for_child();
      const int null_fd = open("/dev/null", O_RDWR);
      if (null_fd >= 0) {
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
      }
      execlp(opener, opener, url.c_str(), static_cast<char*>(nullptr));
    }
    _exit(0);
  }
  if (child > 0) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace ravelin::terminal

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

namespace ravelin::terminal {
namespace {

// The settings to put back, and whether the terminal is in key mode now. Written only
// outside the handlers, read by them.
termios saved_settings{};
int raw_fd = -1;
volatile sig_atomic_t raw_active = 0;

constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void restore_now() {
  if (raw_active != 0) tcsetattr(raw_fd, TCSANOW, &saved_settings);
}

void apply_key_mode() {
  termios settings = saved_settings;
  // Echo and line buffering off; signals stay on, so Ctrl-C and Ctrl-Z still work.
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  tcsetattr(raw_fd, TCSANOW, &settings);
}

void on_fatal_signal(int signal_number) {
  restore_now();
  // The handler was installed with SA_RESETHAND, so this raise ends the process once the
  // handler returns, with the status the signal would have given.
  raise(signal_number);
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
  struct sigaction action {};
  action.sa_handler = on_suspend;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
  if (raw_active != 0) apply_key_mode();
  errno = saved_errno;
}

void restore_at_exit() {
  restore_now();
}

// In key mode the terminal no longer turns its end-of-file character (Ctrl-D) into the end of
// the input, so a key read does: Ctrl-D ends Ravelin at a menu as at any typed question.
bool is_end_of_file_key(unsigned char byte) {
  const cc_t end_key = saved_settings.c_cc[VEOF];
  return raw_active != 0 && end_key != _POSIX_VDISABLE && byte == end_key;
}

void ignore_signal(int signal_number, struct sigaction* previous) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(signal_number, &ignore, previous);
}

void reset_signals_for_child() {
  for (int signal_number : kRestoringSignals) signal(signal_number, SIG_DFL);
  signal(SIGTSTP, SIG_DFL);
}

}  // namespace

int read_key_byte(int fd) {
  unsigned char byte = 0;
  for (;;) {
    const ssize_t count = read(fd, &byte, 1);
    if (count == 1) return is_end_of_file_key(byte) ? kEndOfInput : byte;
    if (count < 0 && errno == EINTR) continue;
    return kEndOfInput;
  }
}

bool is_terminal(int fd) {
  return isatty(fd) == 1;
}

KeyMode::KeyMode(int fd) {
  if (tcgetattr(fd, &saved_settings) != 0) return;
  raw_fd = fd;
  raw_active = 1;
  apply_key_mode();
}

KeyMode::~KeyMode() {
  restore_now();
  raw_active = 0;
}

void install_restore_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(restore_at_exit);
  for (int signal_number : kRestoringSignals) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;  // e.g. started in the background
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal_number, &action, nullptr);
  }
  struct sigaction action {};
  action.sa_handler = on_suspend;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

int wait_key_byte(int fd, long long milliseconds) {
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
    return read_key_byte(fd);
  }
}

void sleep_for(long long milliseconds) {
  if (milliseconds <= 0) return;
  timespec remaining{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void run_shell() {
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  // Like system(): while the shell runs, Ctrl-C and Ctrl-\ are the shell's business.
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

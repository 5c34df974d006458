#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

// The only place that changes the terminal, handles signals or starts other programs.
namespace ravelin::terminal {

bool is_terminal(int fd);

// Installs, once, the handlers that put the terminal back as it was before the process dies of
// any signal it can catch (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT, SIGSEGV, ...) or
// is suspended (SIGTSTP), and an exit hook doing the same. A signal whose handling the process
// inherited (ignored, or taken by a sanitizer) is left alone. The process then dies of the
// signal itself: a closed output pipe ends it quietly, with status 141 (128 + SIGPIPE) in the
// shell, as it ends grep.
void install_restore_handlers();

// Takes charge of the terminal on `fd` for the rest of the process: its settings are kept, to
// be put back by the handlers above, and echo goes off, so keys typed while the program is busy
// stay unseen (and unread) until a key or line read takes them.
void take_over(int fd);

// Result of a key read from the terminal: a byte 0-255, or one of these.
inline constexpr int kNoKey = -1;       // the wait ran out first
inline constexpr int kEndOfInput = -2;  // the terminal has gone
// An escape sequence that the terminal sent for one key (an arrow, a function key), taken
// whole. It is no byte, so it matches no key a program compares with.
inline constexpr int kSequenceKey = 0x100;

// While it lives, the terminal taken over is in key mode: echo and line buffering off, for the
// key reads made meanwhile; signals stay on, so Ctrl-C and Ctrl-Z still work.
class KeyMode {
 public:
  KeyMode();
  ~KeyMode();
  KeyMode(const KeyMode&) = delete;
  KeyMode& operator=(const KeyMode&) = delete;

 private:
  int previous_;
};

// While it lives, the terminal taken over is as it was found (echo and line editing), for a
// read of typed words or lines.
class LineMode {
 public:
  LineMode();
  ~LineMode();
  LineMode(const LineMode&) = delete;
  LineMode& operator=(const LineMode&) = delete;

 private:
  int previous_;
};

// Reads one key (inside a KeyMode); the terminal's end-of-file key counts as the end.
int read_key(int fd);
// Waits up to `milliseconds` for a key; a key that comes is consumed.
int wait_key(int fd, long long milliseconds);
// Reads typed input as read(2) does; a byte a key read looked at and left comes first.
ssize_t read_input(int fd, char* buffer, std::size_t size);

// Blocks for the given time; a signal does not cut it short.
void sleep_for(long long milliseconds);

// Writes every byte, retrying after interruptions and waiting where the output would block.
// Returns 0, or the error number of the write that failed.
int write_all(int fd, std::string_view bytes);

// Runs an interactive shell ($SHELL, else /bin/sh) in this terminal and waits for it.
void run_shell();

// Hands the address to the desktop's opener in the background, output discarded; does
// nothing visible where there is no opener.
void open_in_browser(const std::string& url);

}  // namespace ravelin::terminal

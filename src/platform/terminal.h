#pragma once

#include <string>
#include <string_view>

// The only place that changes the terminal, handles signals or starts other programs.
namespace ravelin::terminal {

bool is_terminal(int fd);

// Installs, once, the handlers that put the terminal back as it was before the process dies
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT) or is suspended (SIGTSTP), and an exit hook doing the same.
void install_restore_handlers();

// Result of a key read from the terminal: a byte 0-255, or one of these.
inline constexpr int kNoKey = -1;       // the wait ran out first
inline constexpr int kEndOfInput = -2;  // the terminal has gone

// Echo and line buffering off while it lives, for the key reads made meanwhile; signals stay
// on, so Ctrl-C and Ctrl-Z still work. The terminal's settings come back however it ends.
class KeyMode {
 public:
  explicit KeyMode(int fd);
  ~KeyMode();
  KeyMode(const KeyMode&) = delete;
  KeyMode& operator=(const KeyMode&) = delete;
};

// Reads one key (inside a KeyMode); the terminal's end-of-file key counts as the end.
int read_key_byte(int fd);
// Waits up to `milliseconds` for a key; a key that comes is consumed.
int wait_key_byte(int fd, long long milliseconds);

// Blocks for the given time; a signal does not cut it short.
void sleep_for(long long milliseconds);

// Writes every byte, retrying after interruptions; gives up quietly on a closed output.
void write_all(int fd, std::string_view bytes);

// Runs an interactive shell ($SHELL, else /bin/sh) in this terminal and waits for it.
void run_shell();

// Hands the address to the desktop's opener in the background, output discarded; does
// nothing visible where there is no opener.
void open_in_browser(const std::string& url);

}  // namespace ravelin::terminal

#include "platform/terminal_modes.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace ravelin::terminal {
namespace {

// What the terminal taken over is set to now. Written only outside the signal handlers (the
// mode first, then the settings), read by them.
enum Mode : int { kNotTaken, kAsFound, kUnechoed, kKeys, kLent };
volatile sig_atomic_t mode = kNotTaken;

// The terminal taken over and its ready-made settings. Process-wide because the signal
// handlers put them back; set once by take_over and only read after.
struct TakenTerminal {
  int fd = -1;
  termios found{};
  termios unechoed{};
  termios keys{};
};
TakenTerminal taken;

const termios* settings_of(int wanted) {
  switch (wanted) {
    case kUnechoed:
      return &taken.unechoed;
    case kKeys:
      return &taken.keys;
    default:
      return &taken.found;
  }
}

// Async-signal-safe: tcsetattr is, and the settings are ready-made.
void apply(int wanted) {
  if (wanted != kNotTaken) tcsetattr(taken.fd, TCSANOW, settings_of(wanted));
}

// Switches to `wanted` and returns the mode before.
int switch_to(int wanted) {
  const int previous = mode;
  if (previous == kNotTaken) return previous;
  mode = wanted;
  apply(wanted);
  return previous;
}

}  // namespace

bool is_terminal(int fd) {
  return isatty(fd) == 1;
}

void take_over(int fd) {
  if (mode != kNotTaken || tcgetattr(fd, &taken.found) != 0) return;
  taken.unechoed = taken.found;
  taken.unechoed.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  taken.keys = taken.unechoed;
  // Line buffering off too; signals stay on, so Ctrl-C and Ctrl-Z still work.
  taken.keys.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  taken.keys.c_cc[VMIN] = 1;
  taken.keys.c_cc[VTIME] = 0;
  taken.fd = fd;
  mode = kUnechoed;
  apply(kUnechoed);
}

KeyMode::KeyMode() : previous_(switch_to(kKeys)) {}

KeyMode::~KeyMode() {
  switch_to(previous_);
}

LineMode::LineMode() : previous_(switch_to(kAsFound)) {}

LineMode::~LineMode() {
  switch_to(previous_);
}

LentMode::LentMode() : previous_(switch_to(kLent)) {}

LentMode::~LentMode() {
  switch_to(previous_);
}

void restore_found_settings() {
  if (mode != kNotTaken) tcsetattr(taken.fd, TCSANOW, &taken.found);
}

void resume_mode_after_stop() {
  // A terminal lent to a line editor is the editor's to set up again after `fg`.
  if (mode != kLent) apply(mode);
}

bool is_end_of_file_key(int byte) {
  const cc_t end_key = taken.found.c_cc[VEOF];
  return mode == kKeys && end_key != _POSIX_VDISABLE && byte == end_key;
}

}  // namespace ravelin::terminal

#pragma once

// The terminal's modes: taken over once, then switched between as found, unechoed, keys and
// lent by scoped guards. The only code that calls tcsetattr.
namespace ravelin::terminal {

bool is_terminal(int fd);

// Takes charge of the terminal on `fd` for the rest of the process: its settings are kept, to
// be put back at exit or on a signal (see signals.h), and echo goes off, so keys typed while
// the program is busy stay unseen (and unread) until a key or line read takes them.
void take_over(int fd);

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

// While it lives, the terminal taken over is lent to a line editor that sets its own modes: it
// starts as it was found, a signal that ends the process still puts it back so, and after a stop
// and `fg` it is left to the editor to set up again.
class LentMode {
 public:
  LentMode();
  ~LentMode();
  LentMode(const LentMode&) = delete;
  LentMode& operator=(const LentMode&) = delete;

 private:
  int previous_;
};

// For the signal handlers and the exit hook; both are async-signal-safe.
// Puts the terminal back as it was found (nothing when none was taken over).
void restore_found_settings();
// After a stop and `fg`: the mode of before the stop again, unless the terminal is lent.
void resume_mode_after_stop();

// Whether `byte` is the terminal's end-of-file key (Ctrl-D) read in key mode, where the
// terminal no longer turns it into the end of the input itself.
bool is_end_of_file_key(int byte);

}  // namespace ravelin::terminal

#pragma once

// The ground floor: the console services, the terminal, encodings. It includes nothing of the
// program above it and holds no text that a user reads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/input_buffer.h"
#include "platform/keys.h"

namespace ravelin {

// The words of the pause and of the timed wait. They belong to the program, which hands them in
// (in its display language); the console only writes them. The views must outlive the wait.
struct ConsolePrompts {
  std::string_view pause;
  // The timed wait's line is these two around the seconds left.
  std::string_view countdown_before;
  std::string_view countdown_after;
};

// Thrown by every read of keys or typed input once the input has ended. The main procedure
// catches it and ends the program normally.
struct EndOfInput {};

// The one seam between the screens and the outside world. Screens write UTF-8 text, use the
// console services and make the four reads of the shared input buffer; the terminal console
// binds this to the real terminal, tests to a script.
class Console {
 public:
  explicit Console(std::unique_ptr<ByteSource> input) : input_(std::move(input)) {}
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Output is buffered and goes out before every read, wait, sleep or outside call.
  void write(std::string_view text) { pending_ += text; }
  // The text followed by `line_ends` line ends.
  void write_line(std::string_view text, int line_ends = 1);
  void write_number(long long number) { pending_ += std::to_string(number); }
  void flush();
  // Whether the output reaches a terminal, where text from data files must not carry control
  // characters (see printable_on_terminal).
  virtual bool writes_to_terminal() const { return false; }

  void clear_screen();
  // "Press any key": the prompt, one key taken, then a line end.
  void wait_key();
  // One key, unechoed and without Enter: a byte, or kSequenceKey.
  int read_key();
  void sleep_ms(int milliseconds);
  // Whether pauses and sleeps take any time (not where the sleep scale is 0).
  virtual bool pauses_take_time() const { return true; }
  // A five-second countdown in place, ended early by a key.
  void timed_wait();
  void run_shell();
  void open_url(const std::string& url);

  // The reads of typed input, decoded to UTF-8.
  std::string read_word();
  std::string read_line();
  unsigned char read_char();
  // The formatted read "%d%c" (see InputBuffer). The byte after the number is handed out as
  // typed. Ends the input when it ends before a number.
  NumberAndChar read_number_and_char();
  InputBuffer& input() { return input_; }

  // Asked for the prompts at every pause and timed wait, so that they follow the program's
  // language as it changes. Without it both prompts are empty.
  void set_prompts(std::function<ConsolePrompts()> prompts) { prompts_ = std::move(prompts); }

  static constexpr int kTimedWaitSeconds = 5;

 protected:
  virtual void emit(std::string_view utf8) = 0;
  virtual void emit_clear() = 0;
  // Around every key read; the pending output goes out in between, so the prompt appears only
  // once keys can be taken (and a key typed at once is never echoed).
  virtual void enter_key_mode() {}
  virtual void leave_key_mode() {}
  // Around every read of typed input, likewise: a terminal echoes only while a word or a line
  // is typed.
  virtual void enter_line_mode() {}
  virtual void leave_line_mode() {}
  // The next key as a byte or kSequenceKey, or kEndOfInput.
  virtual int next_key() = 0;
  virtual void pause(int milliseconds) = 0;
  // Waits up to `milliseconds` for a key: the key taken, kNoKey or kEndOfInput.
  virtual int key_within(int milliseconds) = 0;
  virtual void shell() = 0;
  virtual void browse(const std::string& url) = 0;
  // Typed words and lines arrive in the terminal's encoding.
  virtual std::string decode_typed(std::string raw) { return raw; }

 private:
  // The timed wait's line while `seconds` are left.
  static std::string timed_wait_text(const ConsolePrompts& prompts, int seconds);
  ConsolePrompts prompts() const { return prompts_ ? prompts_() : ConsolePrompts{}; }
  // Key mode on, then the pending output out, then `read`; key mode off however it ends.
  template <typename Read>
  int in_key_mode(Read read);
  // Line mode on, then the pending output out, then `read`; line mode off however it ends.
  template <typename Read>
  auto in_line_mode(Read read);
  [[noreturn]] void end_of_input();

  InputBuffer input_;
  std::string pending_;
  std::function<ConsolePrompts()> prompts_;
};

}  // namespace ravelin

#pragma once

#include <unistd.h>

#include <optional>

#include "platform/console.h"
#include "platform/encoding.h"
#include "platform/key_reader.h"
#include "platform/terminal_modes.h"

namespace ravelin {

struct TerminalOptions {
  TerminalEncoding encoding = TerminalEncoding::utf8;
  // Factor on every timed pause; 0 means no waiting.
  double sleep_scale = 1.0;
};

// RAVELIN_SLEEP_SCALE as a factor: a finite number of at least 0, else the default 1.
// Sets `valid` to false when a value was given but could not be used.
double parse_sleep_scale(const char* setting, bool* valid);

// The console on standard input and output. Keys come straight from the terminal when standard
// input is one, else from the same buffered input as words and lines. A terminal echoes only
// while a word or line is read.
class TerminalConsole : public Console {
 public:
  explicit TerminalConsole(TerminalOptions options);

  // Options from RAVELIN_ENCODING, RAVELIN_SLEEP_SCALE and the locale; a setting that cannot
  // be used is named on standard error and the default taken.
  static TerminalOptions options_from_environment();

  bool writes_to_terminal() const override { return output_is_terminal_; }

  // Why the session ended early, when the output could not be written or the input could not
  // be read (not its plain end); empty otherwise.
  std::string failure() const;
  bool pauses_take_time() const override { return options_.sleep_scale > 0; }

 protected:
  void emit(std::string_view utf8) override;
  void emit_clear() override;
  void enter_key_mode() override;
  void leave_key_mode() override;
  void enter_line_mode() override;
  void leave_line_mode() override;
  int next_key() override;
  void pause(int milliseconds) override;
  int key_within(int milliseconds) override;
  void shell() override;
  void browse(const std::string& url) override;
  std::string decode_typed(std::string raw) override;

 private:
  long long scaled(int milliseconds) const;
  void send(std::string_view bytes);

  TerminalOptions options_;
  // Keys and typed input from standard input: the standard input source reads through it too,
  // so a byte a key read left comes first at the next word or line read.
  terminal::KeyReader standard_input_{STDIN_FILENO};
  bool keys_from_terminal_;
  bool output_is_terminal_;
  std::optional<terminal::KeyMode> key_mode_;
  std::optional<terminal::LineMode> line_mode_;
  std::string input_failure_;
  std::string output_failure_;
};

}  // namespace ravelin

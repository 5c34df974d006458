#include "platform/terminal_console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/blocking_calls.h"
#include "platform/child_process.h"

namespace ravelin {
namespace {

// Standard input through its key reader; a read that fails ends the input like its end, and
// says why in `failure`.
class StandardInput : public ByteSource {
 public:
  StandardInput(terminal::KeyReader* reader, std::string* failure)
      : reader_(reader), failure_(failure) {}

  std::size_t read_some(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t count = reader_->read_input(buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno == EINTR) continue;
      if (failure_->empty())
        *failure_ = std::string("cannot read the input: ") + std::strerror(errno);
      return 0;
    }
  }

 private:
  terminal::KeyReader* reader_;
  std::string* failure_;
};

// One day: longer pauses are not what anyone scaling them meant.
constexpr double kLongestPauseMs = 24.0 * 60 * 60 * 1000;

}  // namespace

double parse_sleep_scale(const char* setting, bool* valid) {
  *valid = true;
  if (setting == nullptr || *setting == '\0') return 1.0;
  char* end = nullptr;
  const double value = std::strtod(setting, &end);
  if (*end != '\0' || !std::isfinite(value) || value < 0) {
    *valid = false;
    return 1.0;
  }
  return value;
}

TerminalConsole::TerminalConsole(TerminalOptions options)
    // The input only keeps where its reader is and where to put its failure: neither is used
    // during construction.
    : Console(std::make_unique<StandardInput>(&standard_input_, &input_failure_)),
      options_(options),
      keys_from_terminal_(terminal::is_terminal(STDIN_FILENO)),
      output_is_terminal_(terminal::is_terminal(STDOUT_FILENO)) {
  if (keys_from_terminal_) terminal::take_over(STDIN_FILENO);
}

TerminalOptions TerminalConsole::options_from_environment() {
  TerminalOptions options;
  const EncodingChoice choice = encoding_from_environment();
  options.encoding = choice.encoding;
  if (choice.unknown_setting) {
    std::fprintf(stderr,
                 "ravelin: RAVELIN_ENCODING=%s is neither gbk nor utf-8; using the locale's\n",
                 std::getenv("RAVELIN_ENCODING"));
  }
  bool valid = true;
  options.sleep_scale = parse_sleep_scale(std::getenv("RAVELIN_SLEEP_SCALE"), &valid);
  if (!valid) {
    std::fprintf(stderr, "ravelin: RAVELIN_SLEEP_SCALE=%s is not a number of 0 or more; using 1\n",
                 std::getenv("RAVELIN_SLEEP_SCALE"));
  }
  return options;
}

void TerminalConsole::emit(std::string_view utf8) {
  if (options_.encoding == TerminalEncoding::gbk) {
    send(utf8_to_gbk(utf8));
  } else {
    send(utf8);
  }
}

void TerminalConsole::emit_clear() {
  // A redirected console gets a form feed, as a Windows console does.
  send(output_is_terminal_ ? "\x1b[H\x1b[2J\x1b[3J" : "\f");
}

// Output that cannot be written ends the session as the end of input does; what is written after
// that is dropped.
void TerminalConsole::send(std::string_view bytes) {
  if (!output_failure_.empty()) return;
  const int error = terminal::write_all(STDOUT_FILENO, bytes);
  if (error == 0) return;
  output_failure_ = std::string("cannot write the output: ") + std::strerror(error);
  throw EndOfInput{};
}

std::string TerminalConsole::failure() const {
  return output_failure_.empty() ? input_failure_ : output_failure_;
}

void TerminalConsole::enter_key_mode() {
  if (keys_from_terminal_) key_mode_.emplace();
}

void TerminalConsole::leave_key_mode() {
  key_mode_.reset();
}

void TerminalConsole::enter_line_mode() {
  if (keys_from_terminal_) line_mode_.emplace();
}

void TerminalConsole::leave_line_mode() {
  line_mode_.reset();
}

int TerminalConsole::next_key() {
  if (!keys_from_terminal_) {
    const int byte = input().get();
    return byte < 0 ? kEndOfInput : byte;
  }
  return standard_input_.read_key();
}

long long TerminalConsole::scaled(int milliseconds) const {
  return std::llround(std::min(milliseconds * options_.sleep_scale, kLongestPauseMs));
}

void TerminalConsole::pause(int milliseconds) {
  terminal::sleep_for(scaled(milliseconds));
}

int TerminalConsole::key_within(int milliseconds) {
  if (!keys_from_terminal_) {
    // Piped input holds no key presses: the wait runs its course and takes nothing.
    terminal::sleep_for(scaled(milliseconds));
    return kNoKey;
  }
  return standard_input_.wait_key(scaled(milliseconds));
}

void TerminalConsole::shell() {
  terminal::run_shell();
}

void TerminalConsole::browse(const std::string& url) {
  terminal::open_in_browser(url);
}

std::string TerminalConsole::decode_typed(std::string raw) {
  if (options_.encoding == TerminalEncoding::gbk) return gbk_to_utf8(raw);
  return raw;
}

}  // namespace ravelin

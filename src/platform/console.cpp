/*
 * Buffers written text in `pending_` and sends it out through `emit` only on flush. Every clear,
 * read, wait, sleep, shell and URL call flushes first. Each read of keys or typed input runs
 * inside a scope that enters the matching mode, flushes, reads, and leaves the mode on any exit. A
 * read that finds the input ended flushes and throws EndOfInput.
 */
#include "platform/console.h"

namespace ravelin {

void Console::write_line(std::string_view text, int line_ends) {
  pending_ += text;
  pending_.append(static_cast<std::size_t>(line_ends), '\n');
}

void Console::flush() {
  if (pending_.empty()) return;
  emit(pending_);
  pending_.clear();
}

// Flushing before the throw lets any pending prompt or message reach the output before the program
// ends.
void Console::end_of_input() {
  flush();
  throw EndOfInput{};
}

void Console::clear_screen() {
  flush();
  emit_clear();
}

void Console::wait_key() {
  write(prompts().pause);
  read_key();
  write("\n");
}

template <typename Read>
int Console::in_key_mode(Read read) {
  // The destructor leaves key mode even when `read` throws, so the terminal is never left in key
  // mode.
  struct Scope {
    Console& console;
    explicit Scope(Console& c) : console(c) { console.enter_key_mode(); }
    ~Scope() { console.leave_key_mode(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  } scope(*this);
  flush();
  return read();
}

int Console::read_key() {
  const int key = in_key_mode([this] { return next_key(); });
  // Any negative key counts as the end of input.
  if (key < 0) end_of_input();
  return key;
}

template <typename Read>
auto Console::in_line_mode(Read read) {
  struct Scope {
    Console& console;
    explicit Scope(Console& c) : console(c) { console.enter_line_mode(); }
    ~Scope() { console.leave_line_mode(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  } scope(*this);
  flush();
  return read();
}

void Console::sleep_ms(int milliseconds) {
  flush();
  pause(milliseconds);
}

std::string Console::timed_wait_text(const ConsolePrompts& prompts, int seconds) {
  std::string line(prompts.countdown_before);
  line += std::to_string(seconds);
  line += prompts.countdown_after;
  return line;
}

// With 5 seconds, the line shows 5, and each pass waits up to 1000 ms. With no key, the line is
// rewritten with one second less, so after five quiet seconds it shows 0. A key ends the wait
// early. The prompts are fetched once, so the line's words do not change mid-countdown.
void Console::timed_wait() {
  const ConsolePrompts words = prompts();
  write(timed_wait_text(words, kTimedWaitSeconds));
  for (int left = kTimedWaitSeconds; left > 0; --left) {
    const int key = in_key_mode([this] { return key_within(1000); });
    if (key == kEndOfInput) end_of_input();
    if (key != kNoKey) break;
    // The carriage return moves back to the start of the line, so the new count overwrites the old
    // one in place.
    write("\r" + timed_wait_text(words, left - 1));
  }
  write("\n");
}

void Console::run_shell() {
  flush();
  shell();
}

void Console::open_url(const std::string& url) {
  flush();
  browse(url);
}

std::string Console::read_word() {
  // An empty result from the input buffer means the input ended; a word is converted from the
  // terminal's encoding to UTF-8 before it is returned.
  auto word = in_line_mode([this] { return input_.read_word(); });
  if (!word) end_of_input();
  return decode_typed(std::move(*word));
}

std::string Console::read_line() {
  auto line = in_line_mode([this] { return input_.read_line(); });
  if (!line) end_of_input();
  return decode_typed(std::move(*line));
}

unsigned char Console::read_char() {
  const auto byte = in_line_mode([this] { return input_.read_char(); });
  if (!byte) end_of_input();
  return *byte;
}

NumberAndChar Console::read_number_and_char() {
  const NumberAndChar read = in_line_mode([this] { return input_.read_number_and_char(); });
  // Only the ended outcome throws; every other outcome is handed back to the caller to judge.
  if (read.outcome == NumberAndChar::Outcome::ended) end_of_input();
  return read;
}

}  // namespace ravelin
